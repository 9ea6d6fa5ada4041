#pragma once
// The checked-in table of the suite catalogue (SUITE_TABLE), read the way the
// generator reads it, so that tests compare the built catalogue with the
// table itself rather than with a copy of it.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support
{

struct TSuiteRow
{
    std::string Section;
    std::string Key;
    bool Integer = false;
    std::string Default; // UTF-8; the integer's decimal digits
};

inline std::string UnescapeCell(const std::string& cell)
{
    std::string out;
    for (std::size_t i = 0; i < cell.size(); ++i)
    {
        if (cell.compare(i, 2, "\\x") == 0 && i + 3 < cell.size())
        {
            const std::string code = cell.substr(i + 2, 2);
            if (code == "09" || code == "0A" || code == "0D" || code == "5C")
            {
                out += static_cast<char>(std::strtol(code.c_str(), nullptr, 16));
                i += 3;
                continue;
            }
        }
        out += cell[i];
    }
    return out;
}

inline std::vector<TSuiteRow> ReadSuiteTable()
{
    std::ifstream in(SUITE_TABLE, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<TSuiteRow> rows;
    std::size_t start = text.find('\n') + 1; // past the header line
    while (start < text.size())
    {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        std::vector<std::string> cells;
        std::size_t from = 0;
        for (auto tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', from))
        {
            cells.push_back(line.substr(from, tab - from));
            from = tab + 1;
        }
        cells.push_back(line.substr(from));
        if (cells.size() != 4)
            continue;
        rows.push_back({cells[0], cells[1], cells[2] == "integer", UnescapeCell(cells[3])});
    }
    return rows;
}

// The key as the exchange hands it on: blanks up to 17 characters.
inline std::string PassedKey(const std::string& key)
{
    return key.size() < 17 ? key + std::string(17 - key.size(), ' ') : key;
}

} // namespace testing_support
