#pragma once
// Low-level file access behind a replaceable interface, so that a test can
// make one chosen open, write, sync, close or rename fail. The real implementation
// is plain POSIX. Every call answers a non-negative value on success (0, a
// descriptor or a byte count) and a negative errno on failure.
#include "platform/Paths.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

enum class TOpenMode
{
    Read,            // an existing file, read only
    Append,          // an existing file, read and append; nothing is created
    CreateExclusive, // a new file (fails with -EEXIST), read and append
};

struct TFileStat
{
    bool Regular = false;
    bool Directory = false;
    std::uint64_t Size = 0;
};

class IFileIo
{
public:
    virtual ~IFileIo() = default;

    // Opened files are close-on-exec and never block on a FIFO; a new file gets
    // mode 0666 less the umask.
    virtual int Open(const FsPath& path, TOpenMode mode) = 0;
    virtual long long Read(int fd, void* buffer, std::size_t size) = 0;
    virtual long long ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) = 0;
    virtual long long Write(int fd, const void* data, std::size_t size) = 0;
    virtual int Stat(int fd, TFileStat& stat) = 0;
    virtual int Truncate(int fd, std::uint64_t size) = 0;
    // Data and state of a file or folder on the disk.
    virtual int Sync(int fd) = 0;
    virtual int Close(int fd) = 0;

    // A folder, read only, for its lock and for syncing its names.
    virtual int OpenFolder(const FsPath& path) = 0;
    // An exclusive advisory lock on the whole file or folder, held by the open
    // file until it is closed; -EWOULDBLOCK at once while another holds it.
    virtual int TryLock(int fd) = 0;

    // Symbolic links are followed.
    virtual int StatPath(const FsPath& path, TFileStat& stat) = 0;
    // The name itself: a symbolic link is not followed.
    virtual int StatName(const FsPath& path, TFileStat& stat) = 0;
    // One folder; its parent must exist.
    virtual int MakeDirectory(const FsPath& path) = 0;
    // An empty folder.
    virtual int RemoveDirectory(const FsPath& path) = 0;
    virtual int Rename(const FsPath& from, const FsPath& to) = 0;
    virtual int Remove(const FsPath& path) = 0;
};

class TPosixFileIo : public IFileIo
{
public:
    int Open(const FsPath& path, TOpenMode mode) override;
    long long Read(int fd, void* buffer, std::size_t size) override;
    long long ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) override;
    long long Write(int fd, const void* data, std::size_t size) override;
    int Stat(int fd, TFileStat& stat) override;
    int Truncate(int fd, std::uint64_t size) override;
    int Sync(int fd) override;
    int Close(int fd) override;
    int OpenFolder(const FsPath& path) override;
    int TryLock(int fd) override;
    int StatPath(const FsPath& path, TFileStat& stat) override;
    int StatName(const FsPath& path, TFileStat& stat) override;
    int MakeDirectory(const FsPath& path) override;
    int RemoveDirectory(const FsPath& path) override;
    int Rename(const FsPath& from, const FsPath& to) override;
    int Remove(const FsPath& path) override;
};

// The implementation in use: the POSIX one unless a scope below replaced it.
IFileIo& FileIo() noexcept;

// Tests only: replaces the implementation for the scope.
class TFileIoScope
{
public:
    explicit TFileIoScope(IFileIo& io) noexcept;
    ~TFileIoScope();
    TFileIoScope(const TFileIoScope&) = delete;
    TFileIoScope& operator=(const TFileIoScope&) = delete;

private:
    IFileIo* previous_;
};

// One open file of FileIo(), closed by the destructor when Close was not called.
class TFileHandle
{
public:
    TFileHandle() = default;
    ~TFileHandle();
    TFileHandle(TFileHandle&& other) noexcept;
    TFileHandle& operator=(TFileHandle&& other) noexcept;
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    // Opens path; anything but a regular file is refused with -EISDIR or
    // -EINVAL. 0 or a negative errno; stat, when given, receives the file's
    // state at the open.
    int Open(const FsPath& path, TOpenMode mode, TFileStat* stat = nullptr);
    bool IsOpen() const noexcept { return fd_ >= 0; }

    // All bytes or a negative errno (a write that makes no progress is -EIO).
    int WriteAll(std::string_view data);
    // The rest of the file, at most limit bytes (-EFBIG beyond).
    int ReadAll(std::string& out, std::size_t limit);
    // The rest of the file handed to take in chunks of at most 64 KiB, so that
    // reading it needs no memory that grows with it; at most limit bytes
    // (-EFBIG once a chunk would pass it, after the chunks before it).
    int ReadChunks(std::size_t limit, const std::function<void(std::string_view)>& take);
    int Size(std::uint64_t& size);
    // The byte at offset, or a negative errno.
    int ByteAt(std::uint64_t offset, unsigned char& byte);
    int Truncate(std::uint64_t size);
    int Sync();
    // Checked close; the handle is closed afterwards whatever the answer.
    int Close();

private:
    IFileIo* io_ = nullptr;
    int fd_ = -1;
};
