#pragma once
// File helpers of the writer tests: a snapshot of a folder tree, and an I/O
// implementation that fails where a test tells it to.
#include "platform/FileIo.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

#include "support/TempDir.h"

namespace meteo_test
{

// Every file (with its bytes), folder ("<dir>"), link (with its target) and
// other entry below root; links are not followed.
inline std::map<std::string, std::string> Snapshot(const std::string& root)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        const std::string relative = std::filesystem::relative(entry.path(), root).string();
        const std::filesystem::file_status status = entry.symlink_status();
        if (std::filesystem::is_symlink(status))
            tree[relative] =
                "<link to " + std::filesystem::read_symlink(entry.path()).string() + ">";
        else if (std::filesystem::is_directory(status))
            tree[relative] = "<dir>";
        else if (std::filesystem::is_regular_file(status))
            tree[relative] = testing_support::ReadFile(entry.path());
        else
            tree[relative] = "<special>";
    }
    return tree;
}

// Real POSIX calls, except for the files whose path ends with one of the
// names below.
class TFaultyFileIo : public TPosixFileIo
{
public:
    std::string FailOpen;         // any open fails with EACCES
    std::string FailOpenForWrite; // opens for appending or creating fail with EACCES
    std::string FailRead;         // reads fail with EIO
    std::string FailReadAt;       // reads at an offset (of a single byte) fail with EIO
    std::string ShortWrite;       // half of the first write lands, then ENOSPC
    std::string FailSync;         // sync of a file or folder fails with EIO
    std::string FailClose;        // close fails with EIO (the file is closed)
    bool FailRename = false;

    int Open(const FsPath& path, TOpenMode mode) override
    {
        if (Matches(path, FailOpen) ||
            (mode != TOpenMode::Read && Matches(path, FailOpenForWrite)))
            return -EACCES;
        const int fd = TPosixFileIo::Open(path, mode);
        if (fd >= 0)
            paths_[fd] = path.Bytes();
        return fd;
    }

    int OpenFolder(const FsPath& path) override
    {
        const int fd = TPosixFileIo::OpenFolder(path);
        if (fd >= 0)
            paths_[fd] = path.Bytes();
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

    int Close(int fd) override
    {
        const bool fail = Matches(fd, FailClose);
        paths_.erase(fd);
        const int rc = TPosixFileIo::Close(fd);
        return fail ? -EIO : rc;
    }

    int Rename(const FsPath& from, const FsPath& to) override
    {
        return FailRename ? -EXDEV : TPosixFileIo::Rename(from, to);
    }

private:
    static bool Matches(const FsPath& path, const std::string& name)
    {
        const std::string& bytes = path.Bytes();
        return !name.empty() && bytes.size() >= name.size() &&
               bytes.compare(bytes.size() - name.size(), name.size(), name) == 0;
    }
    bool Matches(int fd, const std::string& name) const
    {
        const auto it = paths_.find(fd);
        return it != paths_.end() && Matches(FsPath(it->second), name);
    }

    std::map<int, std::string> paths_;
    bool wroteHalf_ = false;
};

} // namespace meteo_test
