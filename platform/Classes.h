#pragma once
// String lists of our class library.
#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <functional>
#include <string>
#include <vector>

// An ordered list of 8-bit texts. Also the type of the items of list-like
// controls, which follow it through OnChange.
class TStrings
{
public:
    TStrings() = default;
    TStrings(const TStrings& other) : items_(other.items_) {}
    TStrings& operator=(const TStrings& other);
    virtual ~TStrings() = default;

    int Count() const noexcept { return static_cast<int>(items_.size()); }
    // Index outside 0 to Count()-1 raises EStringListError.
    const AnsiString& operator[](int index) const;
    const AnsiString& Get(int index) const { return (*this)[index]; }
    void Put(int index, const AnsiString& text);

    int Add(const AnsiString& text);
    void Insert(int index, const AnsiString& text);
    void Delete(int index);
    void Clear();
    // Exact, byte-wise comparison; -1 when absent.
    int IndexOf(const AnsiString& text) const noexcept;
    void Assign(const TStrings& other);
    const std::vector<AnsiString>& Items() const noexcept { return items_; }

    // Delimited text. Non-strict (the default): fields are cut at Delimiter and
    // at every run of bytes of value 32 or less, which are dropped (so a blank
    // text gives no field, and a Delimiter of 32 or less never gives an empty
    // one). Strict: cut at Delimiter only, blanks kept. In both, a field that
    // begins with QuoteChar runs to the next lone QuoteChar (or the end), a
    // doubled QuoteChar inside stands for one, and the quotes are removed; what
    // follows a closing quote directly starts the next field. Two Delimiters in
    // a row give an empty field, and so does a Delimiter at the very end. A NUL
    // ends the text. Double-byte characters are stepped over whole.
    // The getter joins with Delimiter, quoting a field (QuoteChar around, inner
    // QuoteChars doubled) that holds QuoteChar or Delimiter, or, when not strict,
    // a byte from 1 to 32; double-byte characters are stepped over whole. A list
    // of one empty text gives two QuoteChars.
    char Delimiter = ',';
    char QuoteChar = '"';
    bool StrictDelimiter = false;
    AnsiString DelimitedText() const;
    void SetDelimitedText(const AnsiString& text);

    // DelimitedText with "," and "\"" and the non-strict rule, whatever the
    // three settings above hold.
    AnsiString CommaText() const;
    void SetCommaText(const AnsiString& text);

    // Lines: the setter cuts at CR, LF or CR LF; the getter puts CR LF after
    // every line.
    AnsiString Text() const;
    void SetText(const AnsiString& text);

    // LoadFromFile reads the file's lines (CR, LF or CR LF; NUL bytes are kept)
    // and raises EFOpenError when it cannot be opened or read; the list is
    // unchanged then. SaveToFile replaces the file with Text() through a
    // temporary file and raises EFCreateError when it cannot create or write
    // it; the old file is unchanged then.
    void LoadFromFile(const FsPath& path);
    void SaveToFile(const FsPath& path) const;

    // Called after every change.
    std::function<void()> OnChange;

protected:
    void Changed();

    std::vector<AnsiString> items_;
};

class TStringList : public TStrings
{
public:
    using TStrings::TStrings;
    using TStrings::operator=;
};
