#include "platform/FileIo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{

int Failed() noexcept
{
    return errno > 0 ? -errno : -EIO;
}

void Fill(const struct stat& st, TFileStat& out) noexcept
{
    out.Regular = S_ISREG(st.st_mode);
    out.Directory = S_ISDIR(st.st_mode);
    out.Size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// stat or lstat.
int StatWith(int (*statCall)(const char*, struct stat*), const FsPath& path, TFileStat& stat)
{
    struct stat st;
    if (statCall(path.CStr(), &st) != 0)
        return Failed();
    Fill(st, stat);
    return 0;
}

TPosixFileIo& Posix() noexcept
{
    static TPosixFileIo io;
    return io;
}

IFileIo* current = nullptr;

} // namespace

int TPosixFileIo::Open(const FsPath& path, TOpenMode mode)
{
    // O_NONBLOCK keeps a FIFO of that name from hanging the program; it does
    // nothing to regular files.
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (mode)
    {
    case TOpenMode::Read:
        flags |= O_RDONLY;
        break;
    case TOpenMode::Append:
        flags |= O_RDWR | O_APPEND;
        break;
    case TOpenMode::CreateExclusive:
        flags |= O_RDWR | O_APPEND | O_CREAT | O_EXCL;
        break;
    }
    int fd;
    do
    {
        fd = ::open(path.CStr(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd >= 0 ? fd : Failed();
}

long long TPosixFileIo::Read(int fd, void* buffer, std::size_t size)
{
    ssize_t n;
    do
    {
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    return n >= 0 ? n : Failed();
}

long long TPosixFileIo::ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset)
{
    ssize_t n;
    do
    {
        n = ::pread(fd, buffer, size, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return n >= 0 ? n : Failed();
}

long long TPosixFileIo::Write(int fd, const void* data, std::size_t size)
{
    ssize_t n;
    do
    {
        n = ::write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    return n >= 0 ? n : Failed();
}

int TPosixFileIo::Stat(int fd, TFileStat& stat)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return Failed();
    Fill(st, stat);
    return 0;
}

int TPosixFileIo::Truncate(int fd, std::uint64_t size)
{
    int rc;
    do
    {
        rc = ::ftruncate(fd, static_cast<off_t>(size));
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : Failed();
}

int TPosixFileIo::Sync(int fd)
{
    return ::fsync(fd) == 0 ? 0 : Failed();
}

int TPosixFileIo::Close(int fd)
{
    // On Linux the descriptor is gone even when close reports an error, so it
    // is never retried.
    return ::close(fd) == 0 ? 0 : Failed();
}

int TPosixFileIo::StatPath(const FsPath& path, TFileStat& stat)
{
    return StatWith(::stat, path, stat);
}

int TPosixFileIo::OpenFolder(const FsPath& path)
{
    int fd;
    do
    {
        fd = ::open(path.CStr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd >= 0 ? fd : Failed();
}

int TPosixFileIo::TryLock(int fd)
{
    int rc;
    do
    {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : Failed();
}

int TPosixFileIo::StatName(const FsPath& path, TFileStat& stat)
{
    return StatWith(::lstat, path, stat);
}

int TPosixFileIo::MakeDirectory(const FsPath& path)
{
    return ::mkdir(path.CStr(), 0777) == 0 ? 0 : Failed();
}

int TPosixFileIo::RemoveDirectory(const FsPath& path)
{
    return ::rmdir(path.CStr()) == 0 ? 0 : Failed();
}

int TPosixFileIo::Rename(const FsPath& from, const FsPath& to)
{
    return ::rename(from.CStr(), to.CStr()) == 0 ? 0 : Failed();
}

int TPosixFileIo::Remove(const FsPath& path)
{
    return ::unlink(path.CStr()) == 0 ? 0 : Failed();
}

IFileIo& FileIo() noexcept
{
    return current ? *current : Posix();
}

TFileIoScope::TFileIoScope(IFileIo& io) noexcept : previous_(current)
{
    current = &io;
}

TFileIoScope::~TFileIoScope()
{
    current = previous_;
}

TFileHandle::~TFileHandle()
{
    if (fd_ >= 0)
        io_->Close(fd_);
}

TFileHandle::TFileHandle(TFileHandle&& other) noexcept
    : io_(std::exchange(other.io_, nullptr)), fd_(std::exchange(other.fd_, -1))
{
}

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept
{
    if (this != &other)
    {
        if (fd_ >= 0)
            io_->Close(fd_);
        io_ = std::exchange(other.io_, nullptr);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

int TFileHandle::Open(const FsPath& path, TOpenMode mode, TFileStat* stat)
{
    if (fd_ >= 0)
        io_->Close(fd_);
    fd_ = -1;
    io_ = &FileIo();
    const int fd = io_->Open(path, mode);
    if (fd < 0)
        return fd;
    TFileStat st;
    int rc = io_->Stat(fd, st);
    if (rc == 0 && !st.Regular)
        rc = st.Directory ? -EISDIR : -EINVAL;
    if (rc != 0)
    {
        io_->Close(fd);
        return rc;
    }
    fd_ = fd;
    if (stat)
        *stat = st;
    return 0;
}

int TFileHandle::WriteAll(std::string_view data)
{
    if (fd_ < 0)
        return -EBADF;
    while (!data.empty())
    {
        const long long n = io_->Write(fd_, data.data(), data.size());
        if (n < 0)
            return static_cast<int>(n);
        if (n == 0)
            return -EIO;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int TFileHandle::ReadAll(std::string& out, std::size_t limit)
{
    out.clear();
    const int rc = ReadChunks(limit, [&out](std::string_view chunk) { out.append(chunk); });
    if (rc != 0)
        out.clear();
    return rc;
}

int TFileHandle::ReadChunks(std::size_t limit, const std::function<void(std::string_view)>& take)
{
    if (fd_ < 0)
        return -EBADF;
    char buffer[65536];
    std::size_t total = 0;
    for (;;)
    {
        const long long n = io_->Read(fd_, buffer, sizeof buffer);
        if (n < 0)
            return static_cast<int>(n);
        if (n == 0)
            return 0;
        if (static_cast<std::size_t>(n) > limit - total)
            return -EFBIG;
        total += static_cast<std::size_t>(n);
        take(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
}

int TFileHandle::Size(std::uint64_t& size)
{
    if (fd_ < 0)
        return -EBADF;
    TFileStat st;
    const int rc = io_->Stat(fd_, st);
    if (rc == 0)
        size = st.Size;
    return rc;
}

int TFileHandle::ByteAt(std::uint64_t offset, unsigned char& byte)
{
    if (fd_ < 0)
        return -EBADF;
    const long long n = io_->ReadAt(fd_, &byte, 1, offset);
    if (n < 0)
        return static_cast<int>(n);
    return n == 1 ? 0 : -EIO;
}

int TFileHandle::Truncate(std::uint64_t size)
{
    return fd_ < 0 ? -EBADF : io_->Truncate(fd_, size);
}

int TFileHandle::Sync()
{
    return fd_ < 0 ? -EBADF : io_->Sync(fd_);
}

int TFileHandle::Close()
{
    if (fd_ < 0)
        return -EBADF;
    const int fd = std::exchange(fd_, -1);
    return io_->Close(fd);
}
