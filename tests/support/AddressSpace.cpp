#include "support/AddressSpace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support
{

namespace
{

constexpr int OutOfBudget = 3;

// The process's address space now, in bytes; 0 when it cannot be read.
std::size_t AddressSpaceSize()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return 0;
    char line[256];
    std::size_t kb = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
    {
        if (std::strncmp(line, "VmSize:", 7) == 0)
            kb = std::strtoul(line + 7, nullptr, 10);
    }
    std::fclose(status);
    return kb * 1024;
}

} // namespace

std::optional<bool> AnswerWithin(std::size_t budget, const std::function<bool()>& read)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0)
    {
        // The readers answer no for what they catch, so running out must end
        // the child before anything can catch it.
        std::set_new_handler([] { _exit(OutOfBudget); });
        const std::size_t size = AddressSpaceSize();
        const rlimit limit{size + budget, size + budget};
        if (size == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(OutOfBudget + 1);
        const bool answer = read();
        _exit(answer ? 1 : 0);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 1;
}

std::size_t ReadBudget(std::size_t size)
{
    return 4 * size + (std::size_t{16} << 20);
}

} // namespace testing_support
