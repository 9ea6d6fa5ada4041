#include "platform/FolderLock.h"

#include "platform/WindowSystem.h"

#include <algorithm>
#include <cerrno>

namespace
{

constinit std::chrono::milliseconds lockWait{5000};

// What a file system answers when it cannot flock a folder.
bool FolderCannotBeLocked(int rc) noexcept
{
    return rc == -EBADF || rc == -ENOLCK || rc == -EOPNOTSUPP;
}

} // namespace

TFolderLock::~TFolderLock()
{
    Release();
}

void TFolderLock::Release() noexcept
{
    // Closing the last descriptor of what is locked releases the lock.
    lockFile_.Close();
    folder_.Close();
}

int TFolderLock::TryLock()
{
    if (lockFile_.IsOpen())
        return FileIo().TryLockRange(lockFile_.Fd());
    const int rc = FileIo().TryLock(folder_.Fd());
    // On a network file system the folder's lock keeps out the programs of
    // this machine only; the lock file's keeps out those of the others too.
    if (rc == 0 ? !FileIo().IsNetworkFolder(folder_.Fd()) : !FolderCannotBeLocked(rc))
        return rc;
    const FsPath name(FolderLockFileName);
    int opened = lockFile_.Open(folder_.Fd(), name, TOpenMode::Append);
    if (opened == -ENOENT)
        opened = lockFile_.Open(folder_.Fd(), name, TOpenMode::CreateExclusive);
    if (opened == -EEXIST) // another made it meanwhile
        opened = lockFile_.Open(folder_.Fd(), name, TOpenMode::Append);
    return opened != 0 ? opened : FileIo().TryLockRange(lockFile_.Fd());
}

int TFolderLock::Acquire(const FsPath& folder)
{
    if (folder_.IsOpen())
        return -EBUSY;
    IFileIo& io = FileIo();
    // Saves hold the lock for milliseconds, so short polls find it soon.
    const auto deadline = std::chrono::steady_clock::now() + lockWait;
    std::chrono::milliseconds pause{1};
    const auto wait = [&]
    {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        // The program's windows are painted meanwhile: it may last seconds.
        WaitBusy(std::min(pause, std::chrono::ceil<std::chrono::milliseconds>(deadline - now)));
        pause = std::min(pause * 2, std::chrono::milliseconds{50});
        return true;
    };
    for (;;)
    {
        if (const int rc = folder_.Open(CurrentFolder, folder); rc != 0)
            return rc;
        int rc;
        while ((rc = TryLock()) == -EWOULDBLOCK)
        {
            if (!wait())
            {
                Release();
                return -ETIMEDOUT;
            }
        }
        if (rc != 0)
        {
            Release();
            return rc;
        }
        // A folder moved away while this waited is no longer the database
        // that the name stands for.
        TFileStat locked;
        TFileStat named;
        rc = io.Stat(folder_.Fd(), locked);
        if (rc == 0)
            rc = io.StatAt(CurrentFolder, folder, named, true);
        if (rc != 0)
        {
            Release();
            return rc;
        }
        if (locked.Device == named.Device && locked.Inode == named.Inode)
            return 0;
        Release();
        if (!wait())
            return -ETIMEDOUT;
    }
}

int TFolderLock::Sync()
{
    return folder_.Sync();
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
