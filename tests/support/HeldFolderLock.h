#pragma once
// A folder's lock held as another program holds it: flock treats every open
// of the folder as a holder of its own, so this process can stand in.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace testing_support
{

class THeldFolderLock
{
public:
    explicit THeldFolderLock(const std::string& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        EXPECT_GE(fd_, 0) << folder;
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0) << folder;
    }
    ~THeldFolderLock() { Release(); }
    THeldFolderLock(const THeldFolderLock&) = delete;
    THeldFolderLock& operator=(const THeldFolderLock&) = delete;

    void Release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

} // namespace testing_support
