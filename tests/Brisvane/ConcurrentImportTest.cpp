// Programs importing into one database at the same time: real processes, each
// a window's Import clicks through the import driver and the real writers.
#include "ConcurrentImports.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace concurrent_imports;
using testing_support::ReadFile;
using testing_support::TempDir;

namespace
{

constexpr int Programs = 4;
constexpr int Imports = 16;

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
    return parts;
}

std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Starts every program, then lets them all go at once; answers each one's
// output once all have ended.
std::vector<std::string> RunSideBySide(const TempDir& root)
{
    int gun[2];
    EXPECT_EQ(::pipe2(gun, O_CLOEXEC), 0);
    std::string home = "HOME=" + root / "home";
    std::string config = "XDG_CONFIG_HOME=" + root / "config";
    std::string locale = "LC_ALL=C.UTF-8";
    char* envp[] = {home.data(), config.data(), locale.data(), nullptr};
    std::vector<pid_t> children;
    for (int program = 0; program < Programs; ++program)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, gun[0], 0);
        const std::string out = root / ("out" + std::to_string(program));
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        std::string path = IMPORTER_CHILD;
        std::string number = std::to_string(program);
        std::string imports = std::to_string(Imports);
        std::string programFolder = root / "program/";
        char* argv[] = {path.data(), number.data(), imports.data(), programFolder.data(), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp), 0);
        posix_spawn_file_actions_destroy(&actions);
        children.push_back(pid);
    }
    ::close(gun[0]);
    ::close(gun[1]);
    std::vector<std::string> outputs;
    for (int program = 0; program < Programs; ++program)
    {
        int status = 0;
        EXPECT_EQ(::waitpid(children[program], &status, 0), children[program]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "program " << program;
        outputs.push_back(ReadFile(root / ("out" + std::to_string(program))));
    }
    return outputs;
}

// Whose import a site name is.
std::pair<int, int> Owner(const std::string& site)
{
    const std::size_t dash = site.find('-');
    return {std::stoi(site.substr(1, dash - 1)), std::stoi(site.substr(dash + 1))};
}

TEST(ConcurrentImports, ProgramsSideBySideKeepTheDatabaseWhole)
{
    TempDir root;
    testing_support::MakeDirs(root / "program");
    testing_support::MakeDirs(root / "home/Documents");
    const std::vector<std::string> outputs = RunSideBySide(root);

    // Every import answered yes.
    std::set<std::string> hourlySites;
    std::set<std::string> monthlySites;
    for (int program = 0; program < Programs; ++program)
    {
        std::string expected;
        for (int import = 0; import < Imports; ++import)
        {
            expected += SiteName(program, import) + " yes\n";
            (IsHourly(program, import) ? hourlySites : monthlySites)
                .insert(SiteName(program, import));
        }
        EXPECT_EQ(outputs[program], expected) << "program " << program;
    }

    const std::string meteo = root / "home/Documents/Tessivar ver. 4.3E/Meteo";
    const char* const monthlyFiles[] = {
        "Temperature_USER.CSV", "Ltemp_USER.CSV", "Htemp_USER.CSV", "Nissha_USER.CSV",
        "Tempkaiki_USER.CSV",   "Snow_USER.CSV",  "Aneal_USER.CSV", "Vodiv_USER.CSV",
    };
    std::set<std::string> expectedEntries(std::begin(monthlyFiles), std::end(monthlyFiles));
    expectedEntries.insert({"Vodiv_USER_Hourly.CSV", "Hourly", "CountryList.dat"});
    EXPECT_EQ(Entries(meteo), expectedEntries); // no temporary file left

    // Index line N names site N, and N.CSV holds that import's bytes.
    const std::vector<std::string> index =
        Split(ReadFile(meteo + "/Vodiv_USER_Hourly.CSV"), "\r\n");
    std::set<std::string> indexed;
    std::set<std::string> dataFiles;
    for (std::size_t n = 1; n <= index.size(); ++n)
    {
        const std::vector<std::string> fields = Split(index[n - 1], ",");
        ASSERT_EQ(fields.size(), 7u) << index[n - 1];
        EXPECT_EQ(fields[0], std::to_string(n));
        EXPECT_TRUE(indexed.insert(fields[3]).second) << "twice: " << fields[3];
        const auto [program, import] = Owner(fields[3]);
        EXPECT_EQ(fields[2], CountryName(program, import));
        EXPECT_EQ(ReadFile(meteo + "/Hourly/" + std::to_string(n) + ".CSV"),
                  HourlyData(program, import))
            << "site " << n;
        dataFiles.insert(std::to_string(n) + ".CSV");
    }
    EXPECT_EQ(indexed, hourlySites);
    EXPECT_EQ(Entries(meteo + "/Hourly"), dataFiles);

    // Row k of the eight monthly files belongs to one site.
    std::vector<std::vector<std::string>> rows;
    for (const char* name : monthlyFiles)
        rows.push_back(Split(ReadFile(meteo + "/" + name), "\r\n"));
    std::set<std::string> listed;
    for (std::size_t file = 0; file < rows.size(); ++file)
        ASSERT_EQ(rows[file].size(), monthlySites.size()) << monthlyFiles[file];
    for (std::size_t row = 0; row < monthlySites.size(); ++row)
    {
        const std::string site = Split(rows[7][row], ",")[1];
        EXPECT_TRUE(listed.insert(site).second) << "twice: " << site;
        for (std::size_t file = 0; file < 7; ++file)
            EXPECT_TRUE(rows[file][row].starts_with(site + ","))
                << monthlyFiles[file] << " row " << row << ": " << site;
        const auto [program, import] = Owner(site);
        EXPECT_TRUE(rows[0][row].ends_with(MonthlyValues(program))) << rows[0][row];
        EXPECT_TRUE(rows[1][row].ends_with(MonthlyValues(import))) << rows[1][row];
    }
    EXPECT_EQ(listed, monthlySites);

    // The country list holds every program's countries.
    std::string countries;
    std::map<std::string, std::string> sorted;
    for (int program = 0; program < Programs; ++program)
        for (int import = 0; import < Imports; ++import)
            sorted[CountryName(program, import)] = CountryName(program, import) + ",0\r\n";
    for (const auto& [name, line] : sorted)
        countries += line;
    EXPECT_EQ(ReadFile(meteo + "/CountryList.dat"), countries);
}

} // namespace
