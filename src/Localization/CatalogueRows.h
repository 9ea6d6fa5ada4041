#pragma once
// What a generated catalogue is made of: per section, tables of rows (padded
// key, member, built-in text) that one loop assigns and one loop exchanges
// with a file. A walk over tables compiles in a moment where one statement
// per entry would take minutes for the suite catalogue.
#include "Localization/IniString.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"

#include <cstddef>
#include <utility>

namespace CatalogueRows
{

template <class TRecord> struct TTextRow
{
    const char* Key; // padded to 17 characters
    AnsiString TRecord::*Member;
    const char* Utf8;
    const char* Cp932; // nullptr when the text is ASCII and so the same in both
};

template <class TRecord, std::size_t N>
void Assign(TRecord& record, const TTextRow<TRecord> (&rows)[N], bool cp932)
{
    for (const auto& row : rows)
        record.*row.Member = (cp932 && row.Cp932) ? row.Cp932 : row.Utf8;
}

template <class TRecord, std::size_t N>
void Exchange(int mode, const AnsiString& path, const char* section, TRecord& record,
              const TTextRow<TRecord> (&rows)[N])
{
    // Each entry is handed a fresh copy of the section's name, copied from
    // one text of it rather than measured again.
    const AnsiString name(section);
    for (const auto& row : rows)
        IniReadWriteString(mode, path, name, row.Key, &(record.*row.Member));
}

// The existence test before a catalogue file is read: the path is taken
// literally (no wildcards) and a folder counts as found.
bool CatalogueFileFound(const AnsiString& path);

template <class TCatalogue> bool Load(TCatalogue& catalogue, AnsiString path)
{
    if (path.empty())
        path = catalogue.DefaultFileName;
    catalogue.LoadedFileName = path;
    if (!CatalogueFileFound(path))
        return false;
    // One version of the file for every entry, and no question to the file
    // system per entry.
    TProfileReadRun run;
    catalogue.ReadWrite(path, 1);
    return true;
}

} // namespace CatalogueRows
