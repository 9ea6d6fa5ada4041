// Runs a libFuzzer entry point once over every file of the given files and
// folders, so the seed corpus is replayed by ordinary builds and by CI.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <locale>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace
{
int RunFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    int failures = 0;
    int runs = 0;
    for (int i = 1; i < argc; ++i)
    {
        std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg))
        {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(arg))
            {
                if (entry.is_regular_file())
                {
                    failures += RunFile(entry.path());
                    ++runs;
                }
            }
        }
        else
        {
            failures += RunFile(arg);
            ++runs;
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
