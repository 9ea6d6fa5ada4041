#pragma once
// File helpers of the writer tests: a snapshot of a folder tree, and an I/O
// implementation that fails where a test tells it to.
#include "support/FaultyFileIo.h"

#include <filesystem>
#include <map>
#include <string>

#include "support/TempDir.h"

namespace meteo_test
{

// The monthly part of the database, in the order a save appends to it.
inline const char* const MonthlyFiles[] = {
    "Temperature_USER.CSV", "Ltemp_USER.CSV", "Htemp_USER.CSV", "Nissha_USER.CSV",
    "Tempkaiki_USER.CSV",   "Snow_USER.CSV",  "Aneal_USER.CSV", "Vodiv_USER.CSV",
};

// Every file (with its bytes), folder ("<dir>"), link (with its target) and
// other entry below root; links are not followed.
inline std::map<std::string, std::string> Snapshot(const std::string& root)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        const std::string relative = std::filesystem::relative(entry.path(), root).string();
        const std::filesystem::file_status status = entry.symlink_status();
        if (std::filesystem::is_symlink(status))
            tree[relative] =
                "<link to " + std::filesystem::read_symlink(entry.path()).string() + ">";
        else if (std::filesystem::is_directory(status))
            tree[relative] = "<dir>";
        else if (std::filesystem::is_regular_file(status))
            tree[relative] = testing_support::ReadFile(entry.path());
        else
            tree[relative] = "<special>";
    }
    return tree;
}

using testing_support::TFaultyFileIo;

} // namespace meteo_test
