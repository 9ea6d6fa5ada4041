#pragma once
// An INI file in memory that records every key asked for or written, in order.
#include "platform/IniFiles.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class TRecordingIni : public TCustomIniFile
{
public:
    AnsiString ReadString(const AnsiString& section, const AnsiString& key,
                          const AnsiString& defaultValue) const override
    {
        Reads.push_back(key);
        Sections.push_back(section);
        auto found = Values.find(key);
        return found == Values.end() ? defaultValue : found->second;
    }

    void WriteString(const AnsiString& section, const AnsiString& key,
                     const AnsiString& value) override
    {
        Sections.push_back(section);
        Writes.emplace_back(key, value);
        Values[key] = value;
    }

    // One section is enough for the component texts: keys map to values.
    std::map<std::string, std::string> Values;
    mutable std::vector<std::string> Reads;
    mutable std::vector<std::string> Sections;
    std::vector<std::pair<std::string, std::string>> Writes;
};
