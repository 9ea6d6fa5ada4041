#pragma once
// The integer-entry reader/writer of the catalogues, the same pattern as the
// text entries (IniString.h): mode 0 writes, any other mode reads; every
// routine answers yes. Kept apart so that a program without integer entries
// does not carry it.
#include "platform/CodePage.h"

#include <cstddef>
#include <cstdint>

bool IniReadWriteInteger(int mode, const AnsiString& file, AnsiString section, AnsiString key,
                         std::int32_t* value);

// member := the key's value read as a decimal integer; a missing file, section
// or key, or an empty value, leaves it as it was.
bool IniReadInteger(AnsiString file, AnsiString section, AnsiString key, std::int32_t* value);

// Writes the value in decimal digits, a leading "-" when negative.
bool IniWriteInteger(AnsiString file, AnsiString section, AnsiString key, std::int32_t value);

// Writes the decimal digits of value and a NUL into buffer, which holds size
// bytes (12 are always enough); answers the number of characters written, or
// 0 with an empty buffer when they do not fit.
int IniFormatInteger(char* buffer, std::size_t size, std::int32_t value);
