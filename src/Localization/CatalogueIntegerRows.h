#pragma once
// Integer rows of a generated catalogue; only a catalogue with an integer
// entry includes this and so refers to the integer entry routines.
#include "Localization/IniInteger.h"
#include "platform/CodePage.h"

#include <cstddef>
#include <cstdint>

namespace CatalogueRows
{

template <class TRecord> struct TIntegerRow
{
    const char* Key; // padded to 17 characters
    std::int32_t TRecord::*Member;
    std::int32_t Default;
};

template <class TRecord, std::size_t N>
void Assign(TRecord& record, const TIntegerRow<TRecord> (&rows)[N], bool /*cp932*/)
{
    for (const auto& row : rows)
        record.*row.Member = row.Default;
}

template <class TRecord, std::size_t N>
void Exchange(int mode, const AnsiString& path, const char* section, TRecord& record,
              const TIntegerRow<TRecord> (&rows)[N])
{
    // Each entry is handed a fresh copy of the section's name, copied from
    // one text of it rather than measured again.
    const AnsiString name(section);
    for (const auto& row : rows)
        IniReadWriteInteger(mode, path, name, row.Key, &(record.*row.Member));
}

} // namespace CatalogueRows
