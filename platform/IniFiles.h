#pragma once
// The class library's in-memory INI file.
#include "platform/CodePage.h"

#include <memory>
#include <string>

// Loads the whole file when created (a missing file reads as empty); reads and
// writes happen in memory until UpdateFile writes everything back. The file
// name is a composed path (NativePath).
class TMemIniFile
{
public:
    explicit TMemIniFile(const AnsiString& fileName);
    ~TMemIniFile();
    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    const AnsiString& FileName() const noexcept;

    // The value, or defaultValue when the section or key is missing. Quotes
    // around a value are kept.
    AnsiString ReadString(const AnsiString& section, const AnsiString& key,
                          const AnsiString& defaultValue) const;
    int ReadInteger(const AnsiString& section, const AnsiString& key, int defaultValue) const;
    void WriteString(const AnsiString& section, const AnsiString& key, const AnsiString& value);
    bool SectionExists(const AnsiString& section) const;
    bool ValueExists(const AnsiString& section, const AnsiString& key) const;

    // True when the file exists but could not be read; the object is then empty
    // and UpdateFile refuses to overwrite the file.
    bool ReadFailed() const noexcept;

    // Writes the whole content back (through a temporary file and a rename).
    // Raises EFCreateError when the file cannot be created or written.
    void UpdateFile();

private:
    struct TData;
    std::unique_ptr<TData> data_;
};
