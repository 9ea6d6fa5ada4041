#pragma once
// The class library's in-memory INI file.
#include "platform/CodePage.h"

#include <memory>
#include <string>

// What every INI file of the class library answers: one value at a time.
class TCustomIniFile
{
public:
    virtual ~TCustomIniFile() = default;
    virtual AnsiString ReadString(const AnsiString& section, const AnsiString& key,
                                  const AnsiString& defaultValue) const = 0;
    virtual void WriteString(const AnsiString& section, const AnsiString& key,
                             const AnsiString& value) = 0;
};

// Loads the whole file when created (a missing file, or a name that does not
// convert, reads as empty); reads and writes happen in memory until UpdateFile
// writes everything back. The file name is a composed path (NativePath). The
// parser and its rules are those of the profile functions (IniDocument.h),
// and writing back keeps every line that was not written to.
class TMemIniFile : public TCustomIniFile
{
public:
    explicit TMemIniFile(const AnsiString& fileName);
    ~TMemIniFile() override;
    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    const AnsiString& FileName() const noexcept;

    // The value, or defaultValue when the section or key is missing. Quotes
    // around a value are kept.
    AnsiString ReadString(const AnsiString& section, const AnsiString& key,
                          const AnsiString& defaultValue) const override;
    // The value by StrToIntDef, or defaultValue when missing or no number.
    int ReadInteger(const AnsiString& section, const AnsiString& key, int defaultValue) const;
    // As TIniDocument::Set: a LF in the value is stored as the two characters
    // "\n" (and read back so), a CR dropped; a name that would not read back
    // as itself is not written.
    void WriteString(const AnsiString& section, const AnsiString& key,
                     const AnsiString& value) override;
    bool SectionExists(const AnsiString& section) const;
    bool ValueExists(const AnsiString& section, const AnsiString& key) const;

    // True when the file exists but could not be read; the object is then empty
    // and UpdateFile refuses to overwrite the file.
    bool ReadFailed() const noexcept;

    // Writes the whole content back (through a temporary file and a rename).
    // Raises EFCreateError when the file cannot be created or written, when
    // ReadFailed, or when the name does not convert; the file is untouched then.
    void UpdateFile();

private:
    struct TData;
    std::unique_ptr<TData> data_;
};
