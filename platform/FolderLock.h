#pragma once
// One writer at a time in a folder, shared by every process that takes it.
// The lock is an exclusive flock on the folder's own descriptor, so that on a
// local disk taking it adds no file to the folder. On a network file system
// (NFS, SMB) Linux takes a folder's flock on this machine alone, and a file
// system may refuse it; there the lock is also, or instead, a write lock on
// the whole of the file FolderLockFileName in the folder, which such a file
// system passes on to its server, so that it holds between machines.
#include "platform/FileIo.h"
#include "platform/Paths.h"

#include <chrono>

inline constexpr const char* FolderLockFileName = ".lock";

class TFolderLock
{
public:
    TFolderLock() = default;
    // Releases the lock.
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    // Opens the folder and waits for its lock (through WaitBusy), five
    // seconds at most (or the bound of a TFolderLockWaitScope). A folder
    // whose name another folder took while this waited is let go for the one
    // the name now gives. 0, -ETIMEDOUT while another held it all along, or
    // another negative errno (no such folder, or a file system that can lock
    // neither the folder nor a file in it).
    int Acquire(const FsPath& folder);
    // The locked folder, for names relative to it; -1 before Acquire.
    int Fd() const noexcept { return folder_.Fd(); }
    // Puts the folder's names (files created, renamed or removed in it) on
    // the disk.
    int Sync();
    // Lets the lock go before the end.
    void Release() noexcept;

private:
    // The lock on what is open now: 0, -EWOULDBLOCK, or another error.
    int TryLock();

    TFolderHandle folder_;
    TFileHandle lockFile_;
};

// Tests only: another bound on the wait for the scope.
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
