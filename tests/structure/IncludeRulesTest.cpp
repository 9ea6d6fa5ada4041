// The direction of the includes of the product's code (platform, src,
// tools): the class library knows nothing of the programs, Qt stays in its
// backend, the weather library knows neither the localization library nor
// Brisvane, the readers are reached only through the format table, and no two
// folders include each other.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace
{

const char* const FormatTable = "src/MeteoData/FormatTable";
const char* const ReaderFolders[] = {"src/MeteoData/Meteonorm", "src/MeteoData/NSRDB",
                                     "src/MeteoData/SolarGis"};

struct TInclude
{
    std::string From;   // the including file, relative to the root
    std::string Target; // the included file found in the tree; empty for others
    std::string Text;   // as written, with its brackets or quotes
};

std::string Folder(const std::string& file)
{
    return fs::path(file).parent_path().string();
}

// The folder or one below it.
bool Within(const std::string& path, const std::string& folder)
{
    return path == folder || path.starts_with(folder + "/");
}

bool InReaderFolder(const std::string& file)
{
    return std::any_of(std::begin(ReaderFolders), std::end(ReaderFolders),
                       [&](const char* folder) { return Within(Folder(file), folder); });
}

// A quoted name is looked for beside the file, then under src and the root,
// as the libraries' include folders have it; what none of them holds (system
// and generated headers) has no target.
std::vector<TInclude> ReadIncludes(const fs::path& root)
{
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"][^>"]+[>"]))");
    std::vector<TInclude> includes;
    for (const char* top : {"platform", "src", "tools"})
    {
        if (!fs::exists(root / top))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
        {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
                continue;
            const std::string from = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string line;
            std::smatch match;
            while (std::getline(in, line))
            {
                if (!std::regex_search(line, match, includeLine))
                    continue;
                TInclude include{from, "", match[1]};
                const std::string name = include.Text.substr(1, include.Text.size() - 2);
                if (include.Text.front() == '"')
                {
                    for (const fs::path& base : {entry.path().parent_path(), root / "src", root})
                    {
                        if (fs::is_regular_file(base / name))
                        {
                            include.Target =
                                fs::relative(fs::canonical(base / name), fs::canonical(root))
                                    .generic_string();
                            break;
                        }
                    }
                }
                includes.push_back(std::move(include));
            }
        }
    }
    return includes;
}

// Groups of folders that include each other, each as "a <-> b <-> c".
std::vector<std::string> FolderCycles(const std::map<std::string, std::set<std::string>>& edges)
{
    // Tarjan's strongly connected components.
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::string> cycles;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& folder)
    {
        index[folder] = low[folder] = next++;
        stack.push_back(folder);
        onStack.insert(folder);
        if (const auto out = edges.find(folder); out != edges.end())
        {
            for (const std::string& to : out->second)
            {
                if (!index.contains(to))
                {
                    visit(to);
                    low[folder] = std::min(low[folder], low[to]);
                }
                else if (onStack.contains(to))
                    low[folder] = std::min(low[folder], index[to]);
            }
        }
        if (low[folder] != index[folder])
            return;
        std::vector<std::string> group;
        std::string member;
        do
        {
            member = stack.back();
            stack.pop_back();
            onStack.erase(member);
            group.push_back(member);
        } while (member != folder);
        if (group.size() > 1)
        {
            std::sort(group.begin(), group.end());
            std::string text = group.front();
            for (std::size_t i = 1; i < group.size(); ++i)
                text += " <-> " + group[i];
            cycles.push_back(text);
        }
    };
    for (const auto& [folder, targets] : edges)
    {
        if (!index.contains(folder))
            visit(folder);
    }
    return cycles;
}

// Each include that breaks a rule, as "file: what".
std::vector<std::string> Findings(const fs::path& root)
{
    static const std::regex qtHeader(R"(^<(Q\w*(/.*)?|qpa/.*)>$)");
    std::vector<std::string> findings;
    std::map<std::string, std::set<std::string>> edges;
    for (const TInclude& include : ReadIncludes(root))
    {
        const std::string from = Folder(include.From);
        const std::string& to = include.Target;
        const auto finding = [&](const std::string& what)
        { findings.push_back(include.From + ": " + what + " " + include.Text); };
        if (include.Text.front() == '<' && std::regex_match(include.Text, qtHeader) &&
            !Within(from, "platform/qt"))
            finding("Qt outside platform/qt:");
        if (to.empty())
            continue;
        if (Within(from, "platform") && Within(to, "src"))
            finding("the class library includes the programs' code:");
        if (Within(from, "src/MeteoData") &&
            (Within(to, "src/Localization") || Within(to, "src/Brisvane")))
            finding("the weather library includes the localization library or Brisvane:");
        if (InReaderFolder(to) && !InReaderFolder(include.From) && from != FormatTable)
            finding("a reader is reached past the format table:");
        if (Folder(to) != from)
            edges[from].insert(Folder(to));
    }
    for (const std::string& cycle : FolderCycles(edges))
        findings.push_back("folders include each other: " + cycle);
    return findings;
}

TEST(IncludeRules, TheTreeKeepsThem)
{
    const fs::path root = fs::path(TEST_SOURCE_DIR).parent_path();
    ASSERT_TRUE(fs::is_directory(root / FormatTable));
    const std::vector<std::string> findings = Findings(root);
    std::string report;
    for (const std::string& finding : findings)
        report += finding + "\n";
    EXPECT_TRUE(findings.empty()) << report;
}

// Small trees that break one rule each, or keep them in the ways the tree
// relies on.
TEST(IncludeRules, FindWhatBreaksThem)
{
    struct TFile
    {
        std::string Path;
        std::string Text;
    };
    const struct
    {
        const char* What;
        std::vector<TFile> Files;
        std::vector<std::string> Findings;
    } cases[] = {
        {"downwards only",
         {{"platform/Files.h", "#include <string>\n"},
          {"src/MeteoData/Location.h", "#include \"platform/Files.h\"\n"},
          {"src/Brisvane/Importer.cpp",
           "#include \"MeteoData/Location.h\"\n#include \"Generated.h\"\n"}},
         {}},
        {"the class library reaches up",
         {{"src/MeteoData/Location.h", ""},
          {"platform/Files.cpp", "#include \"MeteoData/Location.h\"\n"}},
         {"platform/Files.cpp: the class library includes the programs' code: "
          "\"MeteoData/Location.h\""}},
        {"Qt outside its backend",
         {{"platform/qt/QtText.cpp", "#include <QString>\n"},
          {"src/Brisvane/Program.cpp",
           "  #  include <QWidget>\n#include <QtWidgets/QLabel>\n#include <queue>\n"}},
         {"src/Brisvane/Program.cpp: Qt outside platform/qt: <QWidget>",
          "src/Brisvane/Program.cpp: Qt outside platform/qt: <QtWidgets/QLabel>"}},
        {"the weather library reaches the localization library and Brisvane",
         {{"src/Localization/Translation.h", ""},
          {"src/Brisvane/Importer.h", ""},
          {"src/MeteoData/Region.cpp",
           "#include \"Localization/Translation.h\"\n#include \"Brisvane/Importer.h\"\n"}},
         {"src/MeteoData/Region.cpp: the weather library includes the localization library or "
          "Brisvane: \"Localization/Translation.h\"",
          "src/MeteoData/Region.cpp: the weather library includes the localization library or "
          "Brisvane: \"Brisvane/Importer.h\""}},
        {"two folders include each other",
         {{"src/MeteoData/Location.h", ""},
          {"src/MeteoData/Tessivar/Hourly.h", "#include \"MeteoData/Location.h\"\n"},
          {"src/MeteoData/HourlyLines.cpp", "#include \"MeteoData/Tessivar/Hourly.h\"\n"}},
         {"folders include each other: src/MeteoData <-> src/MeteoData/Tessivar"}},
        {"the format table and the readers",
         {{"src/MeteoData/Format.h", ""},
          {"src/MeteoData/NSRDB/NsrdbHourly.h",
           "#include \"MeteoData/Format.h\"\n#include \"NsrdbHeader.h\"\n"},
          {"src/MeteoData/NSRDB/NsrdbHeader.h", ""},
          {"src/MeteoData/FormatTable/MeteoFormat.cpp",
           "#include \"MeteoData/NSRDB/NsrdbHourly.h\"\n"}},
         {}},
        {"the format table reached from the interfaces it serves",
         {{"src/MeteoData/Format.h", ""},
          {"src/MeteoData/NSRDB/NsrdbHourly.h", "#include \"MeteoData/Format.h\"\n"},
          {"src/MeteoData/FormatTable/MeteoFormat.h", "#include \"MeteoData/Format.h\"\n"},
          {"src/MeteoData/FormatTable/MeteoFormat.cpp",
           "#include \"MeteoData/NSRDB/NsrdbHourly.h\"\n"},
          {"src/MeteoData/WeatherFile.cpp", "#include \"MeteoData/FormatTable/MeteoFormat.h\"\n"}},
         {"folders include each other: src/MeteoData <-> src/MeteoData/FormatTable <-> "
          "src/MeteoData/NSRDB"}},
        {"a reader past the format table",
         {{"src/MeteoData/Format.h", ""},
          {"src/MeteoData/SolarGis/TmyHourly.h", "#include \"MeteoData/Format.h\"\n"},
          {"src/MeteoData/WeatherFile.cpp", "#include \"MeteoData/SolarGis/TmyHourly.h\"\n"},
          {"src/Brisvane/Importer.cpp", "#include \"MeteoData/SolarGis/TmyHourly.h\"\n"}},
         {"src/Brisvane/Importer.cpp: a reader is reached past the format table: "
          "\"MeteoData/SolarGis/TmyHourly.h\"",
          "src/MeteoData/WeatherFile.cpp: a reader is reached past the format table: "
          "\"MeteoData/SolarGis/TmyHourly.h\"",
          "folders include each other: src/MeteoData <-> src/MeteoData/SolarGis"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.What);
        testing_support::TempDir root;
        for (const TFile& file : c.Files)
        {
            testing_support::MakeDirs(Folder(root / file.Path));
            testing_support::WriteFile(root / file.Path, file.Text);
        }
        std::vector<std::string> findings = Findings(root.Path());
        std::sort(findings.begin(), findings.end());
        std::vector<std::string> expected = c.Findings;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(findings, expected);
    }
}

} // namespace
