#pragma once
// The profile functions of the platform: one key of an INI file at a time.
//
// Files are INI files of 8-bit text in the system code page (the rules of
// IniDocument.h); file names are composed paths (NativePath), and a name that
// does not convert reads as a missing file and is never written. Only regular
// files are read; one that cannot be read reads as missing. Nothing here
// throws on file contents.
//
// A parsed file is kept between calls while its device, inode, size and
// modification time stay the same; every write of this layer drops them all.
// Files of 64 MiB at most are kept together: a larger sum pushes out the
// oldest before the next file is parsed.
#include <cstdint>

using DWORD = std::uint32_t;
using UINT = std::uint32_t;

// Copies the value of key in section into buffer (at most size - 1 bytes, cut
// on a character boundary, NUL-terminated), or defaultValue as passed when the
// file, section or key is missing. One pair of equal quotes (" or ') around
// the whole value is dropped. Returns the number of bytes copied (0 and
// nothing written when size is 0).
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* buffer, DWORD size, const char* fileName);

// The value of key read as a decimal integer (optional sign, digits up to the
// first other character, 0 when there are none; more digits than fit wrap
// modulo 2^32), or defaultValue when the file, section or key is missing or
// the value is empty.
UINT GetPrivateProfileIntA(const char* section, const char* key, int defaultValue,
                           const char* fileName);

// Writes key=value into section, keeping every other line of the file byte
// for byte: replaces the key's line or adds it at the end of the section,
// creating the section at the end of the file and the file when missing. The
// bare key is written; a CR in the value is dropped and a LF written as the
// two characters "\n". The file is replaced through a temporary file. False,
// with the file untouched, when it exists but cannot be read, cannot be
// replaced, or a name would not read back (see TIniDocument::Set); null
// arguments are refused.
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName);

// Drops every parsed file kept between calls (benchmarks clear it per run).
void ClearProfileCache();

// While one is alive, a file found unchanged once during it is taken again by
// its name without asking the file system whether it changed: a catalogue
// load reads a thousand keys of one file in a row and sees one version of it.
// A write of this layer still drops every parsed file. Nests; a run opened
// later checks every file anew.
class TProfileReadRun
{
public:
    TProfileReadRun() noexcept;
    ~TProfileReadRun();
    TProfileReadRun(const TProfileReadRun&) = delete;
    TProfileReadRun& operator=(const TProfileReadRun&) = delete;
};
