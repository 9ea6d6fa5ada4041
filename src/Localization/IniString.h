#pragma once
// The text-entry reader/writer of the catalogues: one entry of an INI file at
// a time, through the profile functions. Mode 0 writes, any other mode reads;
// every routine answers yes, whatever the file held.
#include "platform/CodePage.h"

// Reads (mode other than 0) or writes (mode 0) one text entry. file, section
// and key are first cut at their first NUL; key is passed on with its blanks.
bool IniReadWriteString(int mode, const AnsiString& file, AnsiString section, AnsiString key,
                        AnsiString* value);

// The value of key in section, at most 255 bytes cut on a character boundary.
// A missing file, section or key leaves the member exactly as it was.
bool IniReadString(AnsiString file, AnsiString section, AnsiString key, AnsiString* value);

// Writes the text, whole, up to its first NUL.
bool IniWriteString(AnsiString file, AnsiString section, AnsiString key, AnsiString value);

// buffer := the text up to its first NUL. Never a printf format.
void IniFormatString(AnsiString& buffer, const AnsiString& value);
