#pragma once
// One writer at a time in a folder: an exclusive advisory lock (flock) on the
// folder's own descriptor, shared by every process on the machine. Taking it
// adds no file to the folder.
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <chrono>

class TFolderLock
{
public:
    TFolderLock() = default;
    // Releases the lock.
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    // Opens the folder and waits for its lock, at most FolderLockWait().
    // 0, -ETIMEDOUT while another held it all along, or another negative errno
    // (no such folder, or a file system that cannot lock a folder).
    int Acquire(const FsPath& folder);
    // Puts the folder's names (files created or renamed in it) on the disk.
    int Sync();

private:
    IFileIo* io_ = nullptr;
    int fd_ = -1;
};

// The folder of a file named by a composed path: what precedes its last
// separator, or "." when it has none. nullopt when the name does not convert.
std::optional<FsPath> FolderOfFile(const AnsiString& composedFile);

// How long a save waits for the lock: a few seconds.
std::chrono::milliseconds FolderLockWait() noexcept;

// Tests only: another bound for the scope.
class TFolderLockWaitScope
{
public:
    explicit TFolderLockWaitScope(std::chrono::milliseconds wait) noexcept;
    ~TFolderLockWaitScope();
    TFolderLockWaitScope(const TFolderLockWaitScope&) = delete;
    TFolderLockWaitScope& operator=(const TFolderLockWaitScope&) = delete;

private:
    std::chrono::milliseconds previous_;
};
