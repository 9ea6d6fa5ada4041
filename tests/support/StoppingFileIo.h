#pragma once
// File I/O that stops the program at its k-th call to the disk, as a crash
// or a kill would stop it there, or that fails from there on, as a disk
// that gives up does. Every call of the interface counts.
#include "platform/FileIo.h"

#include <functional>
#include <vector>

namespace testing_support
{

enum class TStop
{
    Kill,         // killed before call k runs
    KillMidWrite, // call k, a write, lands half; then killed
    Fail,         // call k fails, and so does every later call that changes
                  // anything: a roll-back fails too
    FailOnce,     // call k fails, every other call runs
};

class TStoppingFileIo : public TPosixFileIo
{
public:
    // stopAt 0: nothing stops, the calls are only counted.
    explicit TStoppingFileIo(int stopAt = 0, TStop how = TStop::Kill) : stopAt_(stopAt), how_(how)
    {
    }

    int Calls() const noexcept { return calls_; }
    // Whether call stopAt was reached.
    bool Reached() const noexcept { return stopAt_ > 0 && calls_ >= stopAt_; }
    // The numbers (from 1) of the calls that were writes.
    const std::vector<int>& Writes() const noexcept { return writes_; }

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
    int StatAt(int folder, const FsPath& name, TFileStat& stat, bool followLinks) override;
    int ReadLink(int folder, const FsPath& name, std::string& target) override;
    int CanWrite(int folder, const FsPath& name) override;
    int MakeDirectory(int folder, const FsPath& name) override;
    int RemoveDirectory(int folder, const FsPath& name) override;
    int Rename(int fromFolder, const FsPath& from, int toFolder, const FsPath& to) override;
    int Exchange(int folderA, const FsPath& a, int folderB, const FsPath& b) override;
    int Remove(int folder, const FsPath& name) override;

private:
    // Counts the call; true when it must answer rc instead of running.
    bool Stopped(bool changes, int& rc);
    // A write: half of it, then the end, when it is the one to stop at.
    long long Written(std::size_t size, const std::function<long long(std::size_t)>& write);

    int stopAt_;
    TStop how_;
    int calls_ = 0;
    bool failing_ = false;
    std::vector<int> writes_;
};

// How a child that ran a save under TStoppingFileIo ended.
struct TStoppedRun
{
    bool Killed = false;
    bool Answer = false; // when it was not killed
};

// save run in a forked child, with TStoppingFileIo(stopAt, how) installed.
// The child must not use the test framework. Fails the current test when
// the child ends in any other way.
TStoppedRun RunStopped(int stopAt, TStop how, const std::function<bool()>& save);

} // namespace testing_support
