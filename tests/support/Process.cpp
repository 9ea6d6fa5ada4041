/*
 * Runs a program as its user would and catches its output. RunProgram spawns the program with
 * posix_spawn, sets its current folder, sends stdout and stderr to two files in a TempDir, and
 * gives the path as the only argument and LC_ALL as the only environment entry. It waits for the
 * child, then reads both files before the TempDir is removed on return. NameValueLines turns such
 * output into a map.
 */
#include "support/Process.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support
{

TProgramRun RunProgram(const std::string& program, const std::string& dir,
                       const std::string& locale)
{
    TempDir output;
    const std::string out = output / "out";
    const std::string err = output / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string programArg = program;
    char* argv[] = {programArg.data(), nullptr};
    std::string env = "LC_ALL=" + locale;
    char* envp[] = {env.data(), nullptr};
    pid_t pid = 0;
    TProgramRun run;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
    {
        ADD_FAILURE() << "cannot start " << program;
        // On a failed start the result keeps Status -1 and empty output.
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal gets -1.
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = ReadFile(out);
    run.Err = ReadFile(err);
    return run;
}

std::map<std::string, std::string> NameValueLines(const std::string& text)
{
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    while (start < text.size())
    {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // Splits at the first '=', so "a=b=c" gives a → "b=c"; lines without '=' are skipped, and
        // a later duplicate name overwrites an earlier one.
        if (auto eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
        // A final newline moves start past the end, so it adds no empty line.
        start = end + 1;
    }
    return values;
}

} // namespace testing_support
