/*
 * Counts every call of the file I/O interface so a test can stop a program at its k-th call. Each
 * override calls Stopped first and passes whether the call changes anything. When Stopped answers
 * true, the override returns the negative errno it was given; otherwise it forwards to
 * TPosixFileIo. Writes go through Written, which records their call number and can land half a
 * write before the kill. RunStopped runs a save in a forked child with this I/O installed and
 * reads how the child ended from its wait status.
 */
#include "support/StoppingFileIo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support
{

bool TStoppingFileIo::Stopped(bool changes, int& rc)
{
    // Counted first, so calls are numbered from 1; stopAt_ 0 is never reached.
    ++calls_;
    if (calls_ == stopAt_)
    {
        // SIGKILL cannot be caught, so under Kill and KillMidWrite nothing after this runs.
        if (how_ == TStop::Kill || how_ == TStop::KillMidWrite)
            ::raise(SIGKILL);
        // Only Fail keeps failing afterwards. For example, with stopAt 3 and Fail, calls 1 and 2
        // run, call 3 fails, a later Read runs and a later Write fails. With FailOnce, only call 3
        // fails.
        failing_ = how_ == TStop::Fail;
        rc = -EIO;
        return true;
    }
    if (failing_ && changes)
    {
        rc = -EIO;
        return true;
    }
    return false;
}

long long TStoppingFileIo::Written(std::size_t size,
                                   const std::function<long long(std::size_t)>& write)
{
    // calls_ + 1 because Stopped has not yet counted this call; the number is recorded even when
    // the write is then stopped.
    writes_.push_back(calls_ + 1);
    if (calls_ + 1 == stopAt_ && how_ == TStop::KillMidWrite)
    {
        // A write of 10 bytes lands 5; a write of 0 or 1 byte is passed whole.
        write(size > 1 ? size / 2 : size);
        ::raise(SIGKILL);
    }
    int rc = 0;
    if (Stopped(true, rc))
        return rc;
    return write(size);
}

int TStoppingFileIo::Open(int folder, const FsPath& name, TOpenMode mode)
{
    int rc = 0;
    // Only opens for Read count as not changing, so they still run after Fail.
    return Stopped(mode != TOpenMode::Read, rc) ? rc : TPosixFileIo::Open(folder, name, mode);
}

long long TStoppingFileIo::Read(int fd, void* buffer, std::size_t size)
{
    int rc = 0;
    return Stopped(false, rc) ? rc : TPosixFileIo::Read(fd, buffer, size);
}

long long TStoppingFileIo::ReadAt(int fd, void* buffer, std::size_t size, std::uint64_t offset)
{
    int rc = 0;
    return Stopped(false, rc) ? rc : TPosixFileIo::ReadAt(fd, buffer, size, offset);
}

long long TStoppingFileIo::Write(int fd, const void* data, std::size_t size)
{
    return Written(size, [&](std::size_t n) { return TPosixFileIo::Write(fd, data, n); });
}

long long TStoppingFileIo::WriteAt(int fd, const void* data, std::size_t size, std::uint64_t offset)
{
    return Written(size, [&](std::size_t n) { return TPosixFileIo::WriteAt(fd, data, n, offset); });
}

int TStoppingFileIo::Stat(int fd, TFileStat& stat)
{
    int rc = 0;
    return Stopped(false, rc) ? rc : TPosixFileIo::Stat(fd, stat);
}

int TStoppingFileIo::Truncate(int fd, std::uint64_t size)
{
    int rc = 0;
    return Stopped(true, rc) ? rc : TPosixFileIo::Truncate(fd, size);
}

int TStoppingFileIo::Reserve(int fd, std::uint64_t offset, std::uint64_t length)
{
    int rc = 0;
    return Stopped(true, rc) ? rc : TPosixFileIo::Reserve(fd, offset, length);
}

int TStoppingFileIo::SetMode(int fd, unsigned mode)
{
    int rc = 0;
    return Stopped(true, rc) ? rc : TPosixFileIo::SetMode(fd, mode);
}

int TStoppingFileIo::Sync(int fd)
{
    int rc = 0;
    return Stopped(true, rc) ? rc : TPosixFileIo::Sync(fd);
}

int TStoppingFileIo::Close(int fd)
{
    // Closed whatever it answers, as the system closes it.
    int rc = 0;
    // Counted and checked before the close, yet the descriptor is closed either way and the
    // stopped rc replaces its result.
    const bool stopped = Stopped(true, rc);
    const int closed = TPosixFileIo::Close(fd);
    return stopped ? rc : closed;
}

int TStoppingFileIo::OpenFolder(int folder, const FsPath& name)
{
    int rc = 0;
    return Stopped(false, rc) ? rc : TPosixFileIo::OpenFolder(folder, name);
}

int TStoppingFileIo::ListFolder(int fd, const std::function<void(std::string_view name)>& take)
{
    int rc = 0;
    return Stopped(false, rc) ? rc : TPosixFileIo::ListFolder(fd, take);
}

int TStoppingFileIo::TryLock(int fd)
{
    int rc = 0;
    // Lock attempts count as not changing, so they still run after Fail.
    return Stopped(false, rc) ? rc : TPosixFileIo::TryLock(fd);
}

int TStoppingFileIo::TryLockRange(int fd)
{
    int rc = 0;
    return Stopped(false, rc) ? rc : TPosixFileIo::TryLockRange(fd);
}

int TStoppingFileIo::StatAt(int folder, const FsPath& name, TFileStat& stat, bool followLinks)
{
    int rc = 0;
    return Stopped(false, rc) ? rc : TPosixFileIo::StatAt(folder, name, stat, followLinks);
}

int TStoppingFileIo::ReadLink(int folder, const FsPath& name, std::string& target)
{
    int rc = 0;
    return Stopped(false, rc) ? rc : TPosixFileIo::ReadLink(folder, name, target);
}

int TStoppingFileIo::CanWrite(int folder, const FsPath& name)
{
    int rc = 0;
    return Stopped(false, rc) ? rc : TPosixFileIo::CanWrite(folder, name);
}

int TStoppingFileIo::MakeDirectory(int folder, const FsPath& name)
{
    int rc = 0;
    return Stopped(true, rc) ? rc : TPosixFileIo::MakeDirectory(folder, name);
}

int TStoppingFileIo::RemoveDirectory(int folder, const FsPath& name)
{
    int rc = 0;
    return Stopped(true, rc) ? rc : TPosixFileIo::RemoveDirectory(folder, name);
}

int TStoppingFileIo::Rename(int fromFolder, const FsPath& from, int toFolder, const FsPath& to)
{
    int rc = 0;
    return Stopped(true, rc) ? rc : TPosixFileIo::Rename(fromFolder, from, toFolder, to);
}

int TStoppingFileIo::Exchange(int folderA, const FsPath& a, int folderB, const FsPath& b)
{
    int rc = 0;
    return Stopped(true, rc) ? rc : TPosixFileIo::Exchange(folderA, a, folderB, b);
}

int TStoppingFileIo::Remove(int folder, const FsPath& name)
{
    int rc = 0;
    return Stopped(true, rc) ? rc : TPosixFileIo::Remove(folder, name);
}

TStoppedRun RunStopped(int stopAt, TStop how, const std::function<bool()>& save)
{
    const pid_t child = ::fork();
    if (child < 0)
    {
        ADD_FAILURE() << "fork";
        return {};
    }
    if (child == 0)
    {
        // The I/O exists only in the child, so the parent's counts never move.
        TStoppingFileIo io(stopAt, how);
        bool answer = false;
        {
            TFileIoScope scope(io);
            answer = save();
        }
        ::_exit(answer ? 1 : 0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
    {
        ADD_FAILURE() << "waitpid";
        return {};
    }
    TStoppedRun run;
    // Kill and KillMidWrite both end here with Answer left false; other signals or exit codes
    // above 1 fail the test.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        run.Killed = true;
    else if (WIFEXITED(status) && WEXITSTATUS(status) <= 1)
        run.Answer = WEXITSTATUS(status) == 1;
    else
        ADD_FAILURE() << "the child ended with status " << status;
    return run;
}

} // namespace testing_support
