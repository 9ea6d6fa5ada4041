/*
 * Wraps the POSIX file calls behind IFileIo: TPosixFileIo answers a descriptor, a count or 0 on
 * success and a negative errno on failure, retrying calls a signal interrupts. FileIo() gives the
 * implementation of the innermost TFileIoScope, or else the process-wide POSIX one. TFileHandle
 * and TFolderHandle take that implementation when they open and use it for every later call and
 * their close, so ending a scope does not redirect a handle already open. TFileHandle admits only
 * regular files and builds whole writes and limited whole reads from single calls. Names are
 * resolved relative to a folder descriptor, with CurrentFolder meaning the working directory.
 */
#include "platform/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

// Lets CurrentFolder be passed straight to the *at calls.
static_assert(CurrentFolder == AT_FDCWD);

namespace
{

int Failed() noexcept
{
    // A failure with errno 0 still comes back negative, as -EIO, so it never reads as success.
    return errno > 0 ? -errno : -EIO;
}

void Fill(const struct stat& st, TFileStat& out) noexcept
{
    out.Regular = S_ISREG(st.st_mode);
    out.Directory = S_ISDIR(st.st_mode);
    out.Link = S_ISLNK(st.st_mode);
    // A negative st_size is reported as 0.
    out.Size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    out.Device = static_cast<std::uint64_t>(st.st_dev);
    out.Inode = static_cast<std::uint64_t>(st.st_ino);
    // 1 s and 500 ns give 1,000,000,500.
    out.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 +
                     static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    // Permission bits with setuid, setgid and sticky; the file-type bits are dropped.
    out.Mode = static_cast<unsigned>(st.st_mode & 07777);
}

// Retried while a signal interrupts it.
template <class TCall> auto Retried(TCall call)
{
    // rc takes the call's own return type (int or ssize_t), so one helper fits every call.
    decltype(call()) rc;
    do
    {
        rc = call();
    } while (rc < 0 && errno == EINTR);
    return rc;
}

TPosixFileIo& Posix() noexcept
{
    // Built on first use and shared by the whole process.
    static TPosixFileIo io;
    return io;
}

// Null means the POSIX implementation; only TFileIoScope changes it.
IFileIo* current = nullptr;

} // namespace

int TPosixFileIo::Open(int folder, const FsPath& name, TOpenMode mode)
{
    // O_NONBLOCK keeps a FIFO of that name from hanging the program; it does
    // nothing to regular files.
    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    // Write has no O_CREAT or O_TRUNC, so the file must exist and keeps its content;
    // CreateExclusive fails with -EEXIST when the name is taken.
    switch (mode)
    {
    case TOpenMode::Read:
        flags |= O_RDONLY;
        break;
    case TOpenMode::ReadNoFollow:
        flags |= O_RDONLY | O_NOFOLLOW;
        break;
    case TOpenMode::Write:
        flags |= O_WRONLY;
        break;
    case TOpenMode::Append:
        flags |= O_RDWR | O_APPEND;
        break;
    case TOpenMode::CreateExclusive:
        flags |= O_RDWR | O_APPEND | O_CREAT | O_EXCL;
        break;
    }
    // 0666, reduced by the umask, matters only when the file is created.
    const int fd = Retried([&] { return ::openat(folder, name.CStr(), flags, 0666); });
    return fd >= 0 ? fd : Failed();
}

long long TPosixFileIo::Read(int fd, void* buffer, std::size_t size)
{
    // A short count is returned as it is; 0 means end of file.
    const ssize_t n = Retried([&] { return ::read(fd, buffer, size); });
    return n >= 0 ? n : Failed();
}

long long TPosixFileIo::ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset)
{
    // pread leaves the descriptor's offset where it was.
    const ssize_t n =
        Retried([&] { return ::pread(fd, buffer, size, static_cast<off_t>(offset)); });
    return n >= 0 ? n : Failed();
}

long long TPosixFileIo::Write(int fd, const void* data, std::size_t size)
{
    const ssize_t n = Retried([&] { return ::write(fd, data, size); });
    return n >= 0 ? n : Failed();
}

long long TPosixFileIo::WriteAt(int fd, const void* data, std::size_t size, std::uint64_t offset)
{
    const ssize_t n = Retried([&] { return ::pwrite(fd, data, size, static_cast<off_t>(offset)); });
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
    return Retried([&] { return ::ftruncate(fd, static_cast<off_t>(size)); }) == 0 ? 0 : Failed();
}

int TPosixFileIo::Reserve(int fd, std::uint64_t offset, std::uint64_t length)
{
    // Mode 0 allocates the range and extends the file size when the range ends past it.
    const int rc = Retried(
        [&] { return ::fallocate(fd, 0, static_cast<off_t>(offset), static_cast<off_t>(length)); });
    if (rc == 0)
        return 0;
    // ENOSYS is reported as -EOPNOTSUPP, so callers test one code for an unsupported call.
    return errno == ENOSYS ? -EOPNOTSUPP : Failed();
}

int TPosixFileIo::SetMode(int fd, unsigned mode)
{
    return ::fchmod(fd, static_cast<mode_t>(mode)) == 0 ? 0 : Failed();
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

int TPosixFileIo::OpenFolder(int folder, const FsPath& name)
{
    const int fd =
        Retried([&] { return ::openat(folder, name.CStr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    return fd >= 0 ? fd : Failed();
}

int TPosixFileIo::ListFolder(int fd, const std::function<void(std::string_view name)>& take)
{
    // A descriptor of its own, so that reading the names leaves fd as it was.
    const int own = Retried([&] { return ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (own < 0)
        return Failed();
    // On success the stream owns `own` and closedir releases it; on failure it is still ours to
    // close.
    DIR* dir = ::fdopendir(own);
    if (dir == nullptr)
    {
        const int rc = Failed();
        ::close(own);
        return rc;
    }
    int rc = 0;
    for (;;)
    {
        // readdir answers null both at the end and on error; only a set errno tells them apart.
        errno = 0;
        const struct dirent* entry = ::readdir(dir);
        if (entry == nullptr)
        {
            rc = errno != 0 ? -errno : 0;
            break;
        }
        const std::string_view name = entry->d_name;
        // Names come in the file system's order, without "." and "..".
        if (name != "." && name != "..")
            take(name);
    }
    ::closedir(dir);
    return rc;
}

int TPosixFileIo::TryLock(int fd)
{
    // A whole-file lock that fails at once, with -EWOULDBLOCK, when another holds it.
    return Retried([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0 ? 0 : Failed();
}

int TPosixFileIo::TryLockRange(int fd)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0; // to the end, however far it grows
    // An open-file-description lock belongs to this open file, not the process, so a second open
    // in the same process conflicts, and closing some other descriptor to the file does not
    // release it.
    if (Retried([&] { return ::fcntl(fd, F_OFD_SETLK, &lock); }) == 0)
        return 0;
    // POSIX lets a lock held elsewhere answer either.
    return errno == EACCES || errno == EAGAIN ? -EWOULDBLOCK : Failed();
}

bool TPosixFileIo::IsNetworkFolder(int fd)
{
    struct statfs fs;
    // A folder whose file system cannot be queried counts as local.
    if (Retried([&] { return ::fstatfs(fd, &fs); }) != 0)
        return false;
    switch (static_cast<std::uint32_t>(fs.f_type))
    {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

int TPosixFileIo::StatAt(int folder, const FsPath& name, TFileStat& stat, bool followLinks)
{
    struct stat st;
    // Without followLinks a symbolic link is described itself, not its target.
    if (::fstatat(folder, name.CStr(), &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return Failed();
    Fill(st, stat);
    return 0;
}

int TPosixFileIo::ReadLink(int folder, const FsPath& name, std::string& target)
{
    // readlinkat adds no terminator and cuts a long target silently, so a result that fills the
    // buffer is retried with double the room: 256, 512, 1024 bytes.
    std::string buffer(256, '\0');
    for (;;)
    {
        const ssize_t n = ::readlinkat(folder, name.CStr(), buffer.data(), buffer.size());
        if (n < 0)
            return Failed();
        if (static_cast<std::size_t>(n) < buffer.size())
        {
            buffer.resize(static_cast<std::size_t>(n));
            target = std::move(buffer);
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

int TPosixFileIo::CanWrite(int folder, const FsPath& name)
{
    // AT_EACCESS checks with the effective user and group IDs.
    return ::faccessat(folder, name.CStr(), W_OK, AT_EACCESS) == 0 ? 0 : Failed();
}

int TPosixFileIo::MakeDirectory(int folder, const FsPath& name)
{
    // 0777, reduced by the umask.
    return ::mkdirat(folder, name.CStr(), 0777) == 0 ? 0 : Failed();
}

int TPosixFileIo::RemoveDirectory(int folder, const FsPath& name)
{
    return ::unlinkat(folder, name.CStr(), AT_REMOVEDIR) == 0 ? 0 : Failed();
}

int TPosixFileIo::Rename(int fromFolder, const FsPath& from, int toFolder, const FsPath& to)
{
    return ::renameat(fromFolder, from.CStr(), toFolder, to.CStr()) == 0 ? 0 : Failed();
}

int TPosixFileIo::Exchange(int folderA, const FsPath& a, int folderB, const FsPath& b)
{
    // RENAME_EXCHANGE swaps the two names in one step; both must exist.
    if (::renameat2(folderA, a.CStr(), folderB, b.CStr(), RENAME_EXCHANGE) == 0)
        return 0;
    return errno == ENOSYS ? -EOPNOTSUPP : Failed();
}

int TPosixFileIo::Remove(int folder, const FsPath& name)
{
    // Flags 0 remove a non-directory name; folders go through RemoveDirectory.
    return ::unlinkat(folder, name.CStr(), 0) == 0 ? 0 : Failed();
}

IFileIo& FileIo() noexcept
{
    return current ? *current : Posix();
}

// Scopes nest: each saves the one before and its destructor restores it, so they must end in
// reverse order of creation.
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
    // The destructor ignores a failing close.
    if (fd_ >= 0)
        io_->Close(fd_);
}

// The moved-from handle keeps fd -1, so its destructor closes nothing.
TFileHandle::TFileHandle(TFileHandle&& other) noexcept
    : io_(std::exchange(other.io_, nullptr)), fd_(std::exchange(other.fd_, -1))
{
}

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept
{
    // Self-move leaves the handle untouched, which closing first would not.
    if (this != &other)
    {
        if (fd_ >= 0)
            io_->Close(fd_);
        io_ = std::exchange(other.io_, nullptr);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

int TFileHandle::Open(int folder, const FsPath& name, TOpenMode mode, TFileStat* stat)
{
    // The old descriptor is closed first; if this open fails the handle stays closed.
    if (fd_ >= 0)
        io_->Close(fd_);
    fd_ = -1;
    io_ = &FileIo();
    const int fd = io_->Open(folder, name, mode);
    if (fd < 0)
        return fd;
    TFileStat st;
    int rc = io_->Stat(fd, st);
    // Directories give -EISDIR and other non-regular files (FIFOs, devices, sockets) -EINVAL, and
    // the descriptor is closed.
    if (rc == 0 && !st.Regular)
        rc = st.Directory ? -EISDIR : -EINVAL;
    if (rc != 0)
    {
        io_->Close(fd);
        return rc;
    }
    fd_ = fd;
    // The description comes from the descriptor just opened, so it matches the file read later.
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
        // A write of 0 bytes becomes -EIO instead of looping for ever.
        if (n == 0)
            return -EIO;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

int TFileHandle::WriteAllAt(std::string_view data, std::uint64_t offset)
{
    if (fd_ < 0)
        return -EBADF;
    while (!data.empty())
    {
        const long long n = io_->WriteAt(fd_, data.data(), data.size(), offset);
        if (n < 0)
            return static_cast<int>(n);
        if (n == 0)
            return -EIO;
        data.remove_prefix(static_cast<std::size_t>(n));
        // Each partial write moves the offset, so the next write continues where it stopped.
        offset += static_cast<std::uint64_t>(n);
    }
    return 0;
}

int TFileHandle::ReadAll(std::string& out, std::size_t limit, const TFileStat* opened)
{
    out.clear();
    // A description taken at open saves a second fstat.
    std::uint64_t size = opened != nullptr ? opened->Size : 0;
    if (opened == nullptr)
    {
        if (const int rc = Size(size); rc != 0)
            return rc;
    }
    // Room for what the file holds now and a byte to see its end; one that
    // grows meanwhile gets more.
    std::size_t filled = 0;
    // A 10-byte file gets 11 bytes: after 10 the loop still has one byte of room, and the read
    // answering 0 ends it without growing the buffer.
    out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size, limit)) + 1);
    const int rc = ReadLoop(
        limit,
        [&]
        {
            // Grows by half the size or 64 KiB, whichever is more.
            if (filled == out.size())
                out.resize(out.size() + std::max<std::size_t>(out.size() / 2, 65536));
            return std::pair(out.data() + filled, out.size() - filled);
        },
        [&](std::size_t n) { filled += n; });
    // On failure out is left empty, not partly filled.
    out.resize(rc == 0 ? filled : 0);
    return rc;
}

int TFileHandle::ReadChunks(std::size_t limit, const std::function<void(std::string_view)>& take)
{
    // One 64 KiB stack buffer is reused; each view passed to take is valid only during that call.
    char buffer[65536];
    return ReadLoop(
        limit, [&] { return std::pair(buffer, sizeof buffer); },
        [&](std::size_t n) { take(std::string_view(buffer, n)); });
}

int TFileHandle::ReadLoop(std::size_t limit,
                          const std::function<std::pair<char*, std::size_t>()>& room,
                          const std::function<void(std::size_t)>& filled)
{
    if (fd_ < 0)
        return -EBADF;
    std::size_t total = 0;
    for (;;)
    {
        const auto [buffer, size] = room();
        const long long n = io_->Read(fd_, buffer, size);
        if (n < 0)
            return static_cast<int>(n);
        if (n == 0)
            return 0;
        // total never exceeds limit, so the subtraction cannot wrap. With limit 100 a 101-byte
        // read fails with -EFBIG; exactly 100 bytes pass.
        if (static_cast<std::size_t>(n) > limit - total)
            return -EFBIG;
        total += static_cast<std::size_t>(n);
        filled(static_cast<std::size_t>(n));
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
    // A read at or past the end (0 bytes) is -EIO.
    return n == 1 ? 0 : -EIO;
}

int TFileHandle::Truncate(std::uint64_t size)
{
    return fd_ < 0 ? -EBADF : io_->Truncate(fd_, size);
}

int TFileHandle::Reserve(std::uint64_t offset, std::uint64_t length)
{
    return fd_ < 0 ? -EBADF : io_->Reserve(fd_, offset, length);
}

int TFileHandle::SetMode(unsigned mode)
{
    return fd_ < 0 ? -EBADF : io_->SetMode(fd_, mode);
}

int TFileHandle::Sync()
{
    return fd_ < 0 ? -EBADF : io_->Sync(fd_);
}

int TFileHandle::Close()
{
    if (fd_ < 0)
        return -EBADF;
    // The handle is marked closed before the call, so it stays closed even if close fails.
    const int fd = std::exchange(fd_, -1);
    return io_->Close(fd);
}

TFolderHandle::~TFolderHandle()
{
    // Errors are dropped; Close answers nothing.
    Close();
}

int TFolderHandle::Open(int folder, const FsPath& name)
{
    // Any folder open before is closed first, so a failed open leaves the handle closed.
    Close();
    io_ = &FileIo();
    const int fd = io_->OpenFolder(folder, name);
    if (fd < 0)
        return fd;
    fd_ = fd;
    return 0;
}

int TFolderHandle::Sync()
{
    return fd_ < 0 ? -EBADF : io_->Sync(fd_);
}

void TFolderHandle::Close()
{
    // The exchange makes a repeated Close do nothing.
    if (fd_ >= 0)
        io_->Close(std::exchange(fd_, -1));
}

std::string FolderPart(const std::string& name)
{
    // The slash is kept: "a/b/c.txt" gives "a/b/", "/x" gives "/", and a name without one gives
    // "".
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}
