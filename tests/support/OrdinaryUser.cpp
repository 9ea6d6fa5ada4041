/*
 * Lets tests run as root check permission cases as the user nobody. GiveToOrdinaryUser changes the
 * owner of a whole tree without following links. RunAsOrdinaryUser forks, drops groups, group and
 * then user in the child, and reads the work's answer from the exit status: 0 is true, 1 is false,
 * and anything else fails the test.
 */
#include "support/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support
{

namespace
{

struct TUser
{
    uid_t Uid;
    gid_t Gid;
};

TUser Nobody()
{
    if (const passwd* entry = ::getpwnam("nobody"))
        return {entry->pw_uid, entry->pw_gid};
    // The fixed ids are used when the password database has no entry named nobody.
    return {65534, 65534};
}

constexpr int CannotDrop = 125;

} // namespace

void GiveToOrdinaryUser(const std::string& path)
{
    if (::geteuid() != 0)
        return;
    const TUser user = Nobody();
    ASSERT_EQ(::lchown(path.c_str(), user.Uid, user.Gid), 0) << path;
    // symlink_status keeps a link to a folder from being descended; only the link itself changes
    // owner.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path)))
        return;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        ASSERT_EQ(::lchown(entry.path().c_str(), user.Uid, user.Gid), 0) << entry.path();
}

bool RunAsOrdinaryUser(const std::function<bool()>& work)
{
    const TUser user = Nobody();
    const pid_t child = ::fork();
    if (child < 0)
    {
        ADD_FAILURE() << "fork failed";
        return false;
    }
    if (child == 0)
    {
        // Groups and group must change before setuid, since after it the process may no longer
        // change them.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user.Gid) != 0 || ::setuid(user.Uid) != 0))
            ::_exit(CannotDrop);
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    // A status above 1 covers CannotDrop as well as any other exit code.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
    {
        ADD_FAILURE() << "the child as an ordinary user did not finish its work (status " << status
                      << ")";
        return false;
    }
    return WEXITSTATUS(status) == 0;
}

} // namespace testing_support
