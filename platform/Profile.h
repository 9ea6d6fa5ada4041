#pragma once
// The profile functions of the platform: one key of an INI file at a time.
//
// Files are INI files of 8-bit text in the system code page; file names are
// composed paths (NativePath). Section and key names match ignoring ASCII case
// and the blanks and tabs around them. Nothing here throws on file contents.
#include <cstdint>

using DWORD = std::uint32_t;
using UINT = std::uint32_t;

// Copies the value of key in section into buffer (at most size - 1 bytes, cut
// on a character boundary, NUL-terminated), or defaultValue when the file,
// section or key is missing. Returns the number of bytes copied.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* buffer, DWORD size, const char* fileName);

// The value of key read as a decimal integer (optional sign, digits up to the
// first other character, 0 when there are none), or defaultValue when the file,
// section or key is missing or the value is empty.
UINT GetPrivateProfileIntA(const char* section, const char* key, int defaultValue,
                           const char* fileName);

// Writes key = value into section, keeping every other line of the file;
// creates the file and section when missing. True on success.
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName);

// Drops every parsed file kept between calls (benchmarks clear it per run).
void ClearProfileCache();
