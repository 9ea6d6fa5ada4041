// Runs a libFuzzer entry point once over every file of the given files and
// folders, so the seed corpus is replayed by ordinary builds and by CI.
//
// -rss_limit_mb=N, as libFuzzer spells it, fails the replay at the first input
// after which the process's peak memory is beyond N MiB. Outside
// AddressSanitizer the address space is bounded as well, to twice that and
// what the process held at the start, so that such an input fails the run
// before it can take the machine's memory: an allocation beyond the bound ends
// the replay at once, whatever the code under test would catch.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <locale>
#include <new>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace
{

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif
#else
constexpr bool AddressSanitizer = false;
#endif

// The input being run, for the out-of-memory report.
std::string currentInput;

long PeakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

std::size_t AddressSpaceBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind("VmSize:", 0) == 0)
            return std::strtoull(line.c_str() + 7, nullptr, 10) * 1024;
    }
    return 0;
}

void OutOfMemory()
{
    const char* const prefix = "out of memory within the limit replaying ";
    [[maybe_unused]] const ssize_t a = write(STDERR_FILENO, prefix, std::strlen(prefix));
    [[maybe_unused]] const ssize_t b = write(STDERR_FILENO, currentInput.data(), currentInput.size());
    [[maybe_unused]] const ssize_t c = write(STDERR_FILENO, "\n", 1);
    _exit(1);
}

bool BoundAddressSpace(long limitMb)
{
    const std::size_t size = AddressSpaceBytes();
    const rlimit limit{size + 2 * static_cast<std::size_t>(limitMb) * (1u << 20),
                       size + 2 * static_cast<std::size_t>(limitMb) * (1u << 20)};
    if (size == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    std::set_new_handler(OutOfMemory);
    return true;
}

// Beyond the limit once, every later input would be too: the replay stops.
constexpr int BeyondTheLimit = 2;

// 0 when the input ran, 1 when it cannot be read, BeyondTheLimit.
int RunFile(const std::filesystem::path& path, long limitMb)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    currentInput = path.string();
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (limitMb > 0 && PeakMb() > limitMb)
    {
        std::fprintf(stderr, "%s: peak memory %ld MiB, beyond the limit of %ld MiB\n", path.c_str(),
                     PeakMb(), limitMb);
        return BeyondTheLimit;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    long limitMb = 0;
    std::vector<std::filesystem::path> args;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg.rfind("-rss_limit_mb=", 0) == 0)
            limitMb = std::strtol(arg.c_str() + 14, nullptr, 10);
        else if (!arg.empty() && arg.front() == '-')
        {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 1;
        }
        else
            args.emplace_back(arg);
    }
    if (limitMb > 0 && !AddressSanitizer && !BoundAddressSpace(limitMb))
    {
        std::fprintf(stderr, "cannot bound the address space\n");
        return 1;
    }

    int failures = 0;
    int runs = 0;
    const auto run = [&](const std::filesystem::path& path) {
        const int result = RunFile(path, limitMb);
        failures += result != 0 ? 1 : 0;
        ++runs;
        return result != BeyondTheLimit;
    };
    for (const std::filesystem::path& arg : args)
    {
        if (!std::filesystem::is_directory(arg))
        {
            if (!run(arg))
                return 1;
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
        {
            if (entry.is_regular_file() && !run(entry.path()))
                return 1;
        }
    }
    if (runs == 0)
    {
        std::fprintf(stderr, "no seed inputs found\n");
        return 1;
    }
    std::cout.imbue(std::locale::classic());
    std::cout << "replayed " << runs << " inputs\n";
    return failures == 0 ? 0 : 1;
}
