#pragma once
// File I/O that fails where a test tells it to.
#include "platform/FileIo.h"

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <utility>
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
    bool CannotExchange = false;  // exchanges fail with EINVAL, as where nothing can swap
    std::string FailLinkStat;     // looking at a name without following it fails with EIO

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

    int StatAt(int folder, const FsPath& name, TFileStat& stat, bool followLinks) override
    {
        if (!followLinks && Matches(PathOf(folder, name), FailLinkStat))
            return -EIO;
        return TPosixFileIo::StatAt(folder, name, stat, followLinks);
    }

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
        if (FailRename)
            return -EXDEV;
        return CannotExchange ? -EINVAL : TPosixFileIo::Exchange(folderA, a, folderB, b);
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

// Watches the lock of a folder as another program sees it: a descriptor of
// its own tries to take the lock, before every call that changes a file or
// name below the folder (each is noted with what the attempt found) and
// after every close. atRelease runs once, at the close after which the lock,
// found held before, is found free.
class TLockWatch : public TFaultyFileIo
{
public:
    struct TChange
    {
        std::string Call;
        std::string Path;
        bool Held = false;
    };

    explicit TLockWatch(std::string folder, std::function<void()> atRelease = {})
        : folder_(std::move(folder)), atRelease_(std::move(atRelease))
    {
    }

    // Whether the attempt finds the lock taken now.
    bool Held()
    {
        const int fd = TPosixFileIo::OpenFolder(CurrentFolder, FsPath(folder_));
        if (fd < 0)
            return false;
        const bool held = TPosixFileIo::TryLock(fd) == -EWOULDBLOCK;
        TPosixFileIo::Close(fd); // and with it the lock, if the attempt took it
        return held;
    }
    const std::vector<TChange>& Changes() const noexcept { return changes_; }

    int Open(int folder, const FsPath& name, TOpenMode mode) override
    {
        if (OpensForWriting(mode))
            Note("open", PathOf(folder, name));
        return TFaultyFileIo::Open(folder, name, mode);
    }
    long long Write(int fd, const void* data, std::size_t size) override
    {
        Note("write", PathOf(fd));
        return TFaultyFileIo::Write(fd, data, size);
    }
    long long WriteAt(int fd, const void* data, std::size_t size, std::uint64_t offset) override
    {
        Note("write", PathOf(fd));
        return TFaultyFileIo::WriteAt(fd, data, size, offset);
    }
    int Truncate(int fd, std::uint64_t size) override
    {
        Note("truncate", PathOf(fd));
        return TFaultyFileIo::Truncate(fd, size);
    }
    int MakeDirectory(int folder, const FsPath& name) override
    {
        Note("make folder", PathOf(folder, name));
        return TFaultyFileIo::MakeDirectory(folder, name);
    }
    int RemoveDirectory(int folder, const FsPath& name) override
    {
        Note("remove folder", PathOf(folder, name));
        return TFaultyFileIo::RemoveDirectory(folder, name);
    }
    int Rename(int fromFolder, const FsPath& from, int toFolder, const FsPath& to) override
    {
        Note("rename", PathOf(toFolder, to));
        return TFaultyFileIo::Rename(fromFolder, from, toFolder, to);
    }
    int Exchange(int folderA, const FsPath& a, int folderB, const FsPath& b) override
    {
        Note("exchange", PathOf(folderB, b));
        return TFaultyFileIo::Exchange(folderA, a, folderB, b);
    }
    int Remove(int folder, const FsPath& name) override
    {
        Note("remove", PathOf(folder, name));
        return TFaultyFileIo::Remove(folder, name);
    }
    int Close(int fd) override
    {
        const int rc = TFaultyFileIo::Close(fd);
        const bool held = Held();
        if (heldBefore_ && !held && atRelease_)
            std::exchange(atRelease_, nullptr)();
        heldBefore_ = held;
        return rc;
    }

private:
    std::string PathOf(int fd) const
    {
        const auto it = paths_.find(fd);
        return it != paths_.end() ? it->second : std::string("?");
    }
    using TFaultyFileIo::PathOf;

    void Note(const char* call, const std::string& path)
    {
        if (!path.starts_with(folder_))
            return;
        heldBefore_ = Held();
        changes_.push_back({call, path, heldBefore_});
    }

    std::string folder_;
    std::function<void()> atRelease_;
    std::vector<TChange> changes_;
    bool heldBefore_ = false;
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
