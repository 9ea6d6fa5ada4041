#pragma once
// Low-level file access behind a replaceable interface, so that a test can
// make one chosen call fail, or stop the program at it. The real
// implementation is plain POSIX. Every call answers a non-negative value on
// success (0, a descriptor or a byte count) and a negative errno on failure.
//
// Names are taken relative to a folder's descriptor (the "at" forms of
// POSIX), so that a save goes on in the folder it locked even when another
// folder has taken that folder's name meanwhile. CurrentFolder stands for a
// name taken as it is: absolute, or relative to the current directory.
#include "platform/Paths.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

inline constexpr int CurrentFolder = -100; // AT_FDCWD

enum class TOpenMode
{
    Read,            // an existing file, read only
    ReadNoFollow,    // the same, never through a symbolic link (-ELOOP)
    Write,           // an existing file, write only, at any offset
    Append,          // an existing file, read and append; nothing is created
    CreateExclusive, // a new file (fails with -EEXIST), read and append
};

struct TFileStat
{
    bool Regular = false;
    bool Directory = false;
    bool Link = false;
    std::uint64_t Size = 0;
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t ModifiedNs = 0; // since the epoch
    unsigned Mode = 0;           // the permission bits
};

// Whether a file opened so may be changed through its descriptor.
constexpr bool OpensForWriting(TOpenMode mode) noexcept
{
    return mode != TOpenMode::Read && mode != TOpenMode::ReadNoFollow;
}

class IFileIo
{
public:
    virtual ~IFileIo() = default;

    // Opened files are close-on-exec and never block on a FIFO; a new file gets
    // mode 0666 less the umask.
    virtual int Open(int folder, const FsPath& name, TOpenMode mode) = 0;
    virtual long long Read(int fd, void* buffer, std::size_t size) = 0;
    virtual long long ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) = 0;
    virtual long long Write(int fd, const void* data, std::size_t size) = 0;
    virtual long long WriteAt(int fd, const void* data, std::size_t size, std::uint64_t offset) = 0;
    virtual int Stat(int fd, TFileStat& stat) = 0;
    virtual int Truncate(int fd, std::uint64_t size) = 0;
    // Blocks for the bytes from offset on, so that writing them cannot run
    // out of space; -EOPNOTSUPP where the file system cannot.
    virtual int Reserve(int fd, std::uint64_t offset, std::uint64_t length) = 0;
    virtual int SetMode(int fd, unsigned mode) = 0;
    // Data and state of a file or folder on the disk.
    virtual int Sync(int fd) = 0;
    virtual int Close(int fd) = 0;

    // A folder, read only, for its lock, its names and syncing them.
    virtual int OpenFolder(int folder, const FsPath& name) = 0;
    // The names in an open folder, "." and ".." left out.
    virtual int ListFolder(int fd, const std::function<void(std::string_view name)>& take) = 0;
    // An exclusive advisory lock on the whole file or folder (flock), held by
    // the open file until it is closed; -EWOULDBLOCK at once while another
    // holds it.
    virtual int TryLock(int fd) = 0;
    // The same as a write lock on the whole of a file open for writing
    // (fcntl, owned by the open file): the kind a network file system passes
    // on to its server.
    virtual int TryLockRange(int fd) = 0;
    // Whether the open folder lies on a network file system (NFS, SMB),
    // where Linux takes a folder's lock on this machine alone, though it
    // passes a file's write lock on to the server.
    virtual bool IsNetworkFolder(int fd) = 0;

    // followLinks false: the name itself, a symbolic link not followed.
    virtual int StatAt(int folder, const FsPath& name, TFileStat& stat, bool followLinks) = 0;
    virtual int ReadLink(int folder, const FsPath& name, std::string& target) = 0;
    // Whether the user may write the file, by the effective user.
    virtual int CanWrite(int folder, const FsPath& name) = 0;
    // One folder; its parent must exist.
    virtual int MakeDirectory(int folder, const FsPath& name) = 0;
    // An empty folder.
    virtual int RemoveDirectory(int folder, const FsPath& name) = 0;
    virtual int Rename(int fromFolder, const FsPath& from, int toFolder, const FsPath& to) = 0;
    // The two names swap their files at once; -EINVAL or -EOPNOTSUPP where
    // the file system cannot.
    virtual int Exchange(int folderA, const FsPath& a, int folderB, const FsPath& b) = 0;
    virtual int Remove(int folder, const FsPath& name) = 0;
};

class TPosixFileIo : public IFileIo
{
public:
    int Open(int folder, const FsPath& name, TOpenMode mode) override;
    long long Read(int fd, void* buffer, std::size_t size) override;
    long long ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) override;
    long long Write(int fd, const void* data, std::size_t size) override;
    long long WriteAt(int fd, const void* data, std::size_t size, std::uint64_t offset) override;
    int Stat(int fd, TFileStat& stat) override;
    int Truncate(int fd, std::uint64_t size) override;
    int Reserve(int fd, std::uint64_t offset, std::uint64_t length) override;
    int SetMode(int fd, unsigned mode) override;
    int Sync(int fd) override;
    int Close(int fd) override;
    int OpenFolder(int folder, const FsPath& name) override;
    int ListFolder(int fd, const std::function<void(std::string_view name)>& take) override;
    int TryLock(int fd) override;
    int TryLockRange(int fd) override;
    bool IsNetworkFolder(int fd) override;
    int StatAt(int folder, const FsPath& name, TFileStat& stat, bool followLinks) override;
    int ReadLink(int folder, const FsPath& name, std::string& target) override;
    int CanWrite(int folder, const FsPath& name) override;
    int MakeDirectory(int folder, const FsPath& name) override;
    int RemoveDirectory(int folder, const FsPath& name) override;
    int Rename(int fromFolder, const FsPath& from, int toFolder, const FsPath& to) override;
    int Exchange(int folderA, const FsPath& a, int folderB, const FsPath& b) override;
    int Remove(int folder, const FsPath& name) override;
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

    // Opens name in folder; anything but a regular file is refused with
    // -EISDIR or -EINVAL. 0 or a negative errno; stat, when given, receives
    // the file's state at the open.
    int Open(int folder, const FsPath& name, TOpenMode mode, TFileStat* stat = nullptr);
    int Open(const FsPath& path, TOpenMode mode, TFileStat* stat = nullptr)
    {
        return Open(CurrentFolder, path, mode, stat);
    }
    bool IsOpen() const noexcept { return fd_ >= 0; }
    int Fd() const noexcept { return fd_; }

    // All bytes or a negative errno (a write that makes no progress is -EIO).
    int WriteAll(std::string_view data);
    // All bytes from offset on.
    int WriteAllAt(std::string_view data, std::uint64_t offset);
    // The rest of the file, at most limit bytes (-EFBIG beyond), read straight
    // into out. opened, the file's state that Open gave, spares asking for its
    // size again.
    int ReadAll(std::string& out, std::size_t limit, const TFileStat* opened = nullptr);
    // The rest of the file handed to take in chunks of at most 64 KiB, so that
    // reading it needs no memory that grows with it; at most limit bytes
    // (-EFBIG once a chunk would pass it, after the chunks before it).
    int ReadChunks(std::size_t limit, const std::function<void(std::string_view)>& take);
    int Size(std::uint64_t& size);
    // The byte at offset, or a negative errno.
    int ByteAt(std::uint64_t offset, unsigned char& byte);
    int Truncate(std::uint64_t size);
    int Reserve(std::uint64_t offset, std::uint64_t length);
    int SetMode(unsigned mode);
    int Sync();
    // Checked close; the handle is closed afterwards whatever the answer.
    int Close();

private:
    // The one read loop: each read goes into the room that room() gives (at
    // least a byte), and filled(n) is told what it took, until the end of the
    // file; at most limit bytes in all.
    int ReadLoop(std::size_t limit, const std::function<std::pair<char*, std::size_t>()>& room,
                 const std::function<void(std::size_t)>& filled);

    IFileIo* io_ = nullptr;
    int fd_ = -1;
};

// One open folder of FileIo(), closed by the destructor.
class TFolderHandle
{
public:
    TFolderHandle() = default;
    ~TFolderHandle();
    TFolderHandle(const TFolderHandle&) = delete;
    TFolderHandle& operator=(const TFolderHandle&) = delete;

    int Open(int folder, const FsPath& name);
    bool IsOpen() const noexcept { return fd_ >= 0; }
    int Fd() const noexcept { return fd_; }
    // Puts the folder's names (files created, renamed or removed in it) on
    // the disk.
    int Sync();
    void Close();

private:
    IFileIo* io_ = nullptr;
    int fd_ = -1;
};

// The folder part of a name, up to and including its last "/" (empty when
// it has none).
std::string FolderPart(const std::string& name);
