#include "platform/FolderLock.h"

#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <thread>

namespace
{

constinit std::chrono::milliseconds lockWait{5000};

} // namespace

TFolderLock::~TFolderLock()
{
    // Closing the folder's last descriptor releases the lock.
    if (fd_ >= 0)
        io_->Close(fd_);
}

int TFolderLock::Acquire(const FsPath& folder)
{
    if (fd_ >= 0)
        return -EBUSY;
    io_ = &FileIo();
    const int fd = io_->OpenFolder(folder);
    if (fd < 0)
        return fd;
    // Saves hold the lock for milliseconds, so short polls find it soon.
    const auto deadline = std::chrono::steady_clock::now() + lockWait;
    std::chrono::milliseconds pause{1};
    int rc;
    while ((rc = io_->TryLock(fd)) == -EWOULDBLOCK)
    {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
        {
            rc = -ETIMEDOUT;
            break;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds{50});
    }
    if (rc != 0)
    {
        io_->Close(fd);
        return rc;
    }
    fd_ = fd;
    return 0;
}

int TFolderLock::Sync()
{
    return fd_ < 0 ? -EBADF : io_->Sync(fd_);
}

std::optional<FsPath> FolderOfFile(const AnsiString& composedFile)
{
    const AnsiString folder = ExtractFilePath(composedFile);
    if (folder.empty())
        return FsPath(".");
    std::optional<FsPath> path = NativePath(folder);
    if (!path)
        return std::nullopt;
    std::string bytes = path->Bytes();
    while (bytes.size() > 1 && bytes.back() == '/')
        bytes.pop_back();
    return FsPath(std::move(bytes));
}

std::chrono::milliseconds FolderLockWait() noexcept
{
    return lockWait;
}

TFolderLockWaitScope::TFolderLockWaitScope(std::chrono::milliseconds wait) noexcept
    : previous_(lockWait)
{
    lockWait = wait;
}

TFolderLockWaitScope::~TFolderLockWaitScope()
{
    lockWait = previous_;
}
