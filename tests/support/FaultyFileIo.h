#pragma once
// File I/O that fails where a test tells it to.
#include "platform/FileIo.h"

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support
{

// Real POSIX calls, except for the files whose path ends with one of the
// names below. A name taken relative to an open folder counts with that
// folder's path in front of it.
class TFaultyFileIo : public TPosixFileIo
{
public:
    std::string FailOpen; // any open fails with FailOpenError
    int FailOpenError = EACCES;
    std::string FailOpenForWrite; // opens for writing, appending or creating fail with EACCES
    std::string FailRead;         // reads fail with EIO
    std::string FailReadAt;       // reads at an offset (of a single byte) fail with EIO
    std::string ShortWrite;       // half of the first write lands, then ENOSPC
    std::string OneShortWrite;    // half of the first write lands, that one fails with EIO
    std::string FailSync;         // sync of a file or folder fails with EIO
    std::string FailClose;        // close fails with EIO (the file is closed)
    std::string FailRemove;       // removal of a file fails with EIO
    std::string FailTruncate;     // cutting a file fails with EIO
    bool FailRename = false;      // renames and exchanges fail with EXDEV

    int Open(int folder, const FsPath& name, TOpenMode mode) override
    {
        const std::string path = PathOf(folder, name);
        if (Matches(path, FailOpen))
            return -FailOpenError;
        if (OpensForWriting(mode) && Matches(path, FailOpenForWrite))
            return -EACCES;
        const int fd = TPosixFileIo::Open(folder, name, mode);
        if (fd >= 0)
            paths_[fd] = path;
        return fd;
    }

    int OpenFolder(int folder, const FsPath& name) override
    {
        const std::string path = PathOf(folder, name);
        const int fd = TPosixFileIo::OpenFolder(folder, name);
        if (fd >= 0)
            paths_[fd] = path;
        return fd;
    }

    int Sync(int fd) override { return Matches(fd, FailSync) ? -EIO : TPosixFileIo::Sync(fd); }

    long long Read(int fd, void* buffer, std::size_t size) override
    {
        if (Matches(fd, FailRead))
            return -EIO;
        return TPosixFileIo::Read(fd, buffer, size);
    }

    long long ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) override
    {
        if (Matches(fd, FailReadAt))
            return -EIO;
        return TPosixFileIo::ReadAt(fd, buffer, size, offset);
    }

    long long Write(int fd, const void* data, std::size_t size) override
    {
        if (Matches(fd, ShortWrite))
        {
            if (wroteHalf_)
                return -ENOSPC;
            wroteHalf_ = true;
            return TPosixFileIo::Write(fd, data, size > 1 ? size / 2 : size);
        }
        return TPosixFileIo::Write(fd, data, size);
    }

    long long WriteAt(int fd, const void* data, std::size_t size, std::uint64_t offset) override
    {
        if (Matches(fd, OneShortWrite) && !wroteOnce_)
        {
            wroteOnce_ = true;
            TPosixFileIo::WriteAt(fd, data, size > 1 ? size / 2 : size, offset);
            return -EIO;
        }
        if (Matches(fd, ShortWrite))
        {
            if (wroteHalf_)
                return -ENOSPC;
            wroteHalf_ = true;
            return TPosixFileIo::WriteAt(fd, data, size > 1 ? size / 2 : size, offset);
        }
        return TPosixFileIo::WriteAt(fd, data, size, offset);
    }

    int Truncate(int fd, std::uint64_t size) override
    {
        return Matches(fd, FailTruncate) ? -EIO : TPosixFileIo::Truncate(fd, size);
    }

    int Close(int fd) override
    {
        const bool fail = Matches(fd, FailClose);
        paths_.erase(fd);
        const int rc = TPosixFileIo::Close(fd);
        return fail ? -EIO : rc;
    }

    int Rename(int fromFolder, const FsPath& from, int toFolder, const FsPath& to) override
    {
        return FailRename ? -EXDEV : TPosixFileIo::Rename(fromFolder, from, toFolder, to);
    }

    int Exchange(int folderA, const FsPath& a, int folderB, const FsPath& b) override
    {
        return FailRename ? -EXDEV : TPosixFileIo::Exchange(folderA, a, folderB, b);
    }

    int Remove(int folder, const FsPath& name) override
    {
        return Matches(PathOf(folder, name), FailRemove) ? -EIO
                                                         : TPosixFileIo::Remove(folder, name);
    }

protected:
    // The path a name relative to folder stands for.
    std::string PathOf(int folder, const FsPath& name) const
    {
        if (folder == CurrentFolder || name.Bytes().starts_with("/"))
            return name.Bytes();
        const auto it = paths_.find(folder);
        return (it != paths_.end() ? it->second : std::string("?")) + "/" + name.Bytes();
    }
    static bool Matches(const std::string& bytes, const std::string& name)
    {
        return !name.empty() && bytes.size() >= name.size() &&
               bytes.compare(bytes.size() - name.size(), name.size(), name) == 0;
    }
    bool Matches(int fd, const std::string& name) const
    {
        const auto it = paths_.find(fd);
        return it != paths_.end() && Matches(it->second, name);
    }

    std::map<int, std::string> paths_;

private:
    bool wroteHalf_ = false;
    bool wroteOnce_ = false;
};

// Calls AtRelease at the moment a lock that was taken goes: when the
// descriptor it was taken on is closed.
class TLockReleaseWatch : public TFaultyFileIo
{
public:
    explicit TLockReleaseWatch(std::function<void()> atRelease) : atRelease_(std::move(atRelease))
    {
    }

    int TryLock(int fd) override
    {
        const int rc = TFaultyFileIo::TryLock(fd);
        if (rc == 0)
            locked_ = fd;
        return rc;
    }
    int Close(int fd) override
    {
        if (fd == locked_)
        {
            locked_ = -1;
            atRelease_();
        }
        return TFaultyFileIo::Close(fd);
    }

private:
    std::function<void()> atRelease_;
    int locked_ = -1;
};

// The ways a replacement of a file (ReplaceFile) can fail, for the file
// named name in the folder folder (as its callers name it): each must leave
// the file as it was and no temporary file.
struct TReplaceFault
{
    const char* What;
    std::function<void(TFaultyFileIo&)> Arm;
};
inline std::vector<TReplaceFault> ReplaceFaults(const std::string& folder, const std::string& name)
{
    return {
        {"temporary file refused",
         [](TFaultyFileIo& io)
         {
             io.FailOpen = ".tmp";
             io.FailOpenError = ENOSPC;
         }},
        {"short write", [](TFaultyFileIo& io) { io.ShortWrite = ".tmp"; }},
        {"sync of the temporary file", [](TFaultyFileIo& io) { io.FailSync = ".tmp"; }},
        {"close of the temporary file", [](TFaultyFileIo& io) { io.FailClose = ".tmp"; }},
        {"rename", [](TFaultyFileIo& io) { io.FailRename = true; }},
        {"folder sync", [folder](TFaultyFileIo& io) { io.FailSync = folder; }},
        // The folder takes no temporary file: the file is written in place.
        {"write in place fails midway",
         [name](TFaultyFileIo& io)
         {
             io.FailOpen = ".tmp";
             io.OneShortWrite = name;
         }},
        {"sync in place",
         [name](TFaultyFileIo& io)
         {
             io.FailOpen = ".tmp";
             io.FailSync = name;
         }},
    };
}

} // namespace testing_support
