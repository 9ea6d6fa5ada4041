#pragma once
// String lists of our class library.
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/TextLines.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The delimited-text rule of the string lists (TStrings::SetDelimitedText
// says what it does).
struct TDelimitedRule
{
    char Delimiter = ',';
    char Quote = '"';
    bool Strict = false;
};

// The first fields of a text by the delimited-text rule, as views: what a
// reader takes from a line without a string for every field of it. A field
// that had doubled quotes lives in the object.
class TDelimitedFields
{
public:
    explicit TDelimitedFields(const TDelimitedRule& rule) : rule_(rule) {}

    // The fields of text, at most limit of them; false when text holds more.
    bool Split(std::string_view text, std::size_t limit);
    std::size_t Count() const noexcept { return fields_.size(); }
    std::string_view operator[](std::size_t index) const { return fields_[index]; }

private:
    TDelimitedRule rule_;
    std::vector<std::string_view> fields_;
    std::deque<std::string> unquoted_;
    std::string scratch_;
};

// An ordered list of 8-bit texts. Also the type of the items of list-like
// controls, which follow it through OnChange.
//
// The texts lie one after another in one buffer, each behind its length, so
// that a list of many short texts, a file of empty lines above all, costs
// little more than its bytes.
class TStrings
{
public:
    class const_iterator
    {
    public:
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        std::string_view operator*() const;
        const_iterator& operator++();
        bool operator==(const const_iterator& other) const noexcept { return pos_ == other.pos_; }
        bool operator!=(const const_iterator& other) const noexcept { return pos_ != other.pos_; }

    private:
        friend class TStrings;
        const_iterator(const std::string* records, std::size_t pos) : records_(records), pos_(pos) {}
        const std::string* records_;
        std::size_t pos_;
    };

    TStrings() = default;
    TStrings(const TStrings& other)
        : records_(other.records_), blocks_(other.blocks_), count_(other.count_)
    {
    }
    TStrings& operator=(const TStrings& other);
    // Takes other's texts without copying them; other is left empty and
    // unaware (its OnChange is not called). OnChange and the delimiter
    // settings stay each list's own, as in a copy.
    TStrings& operator=(TStrings&& other);
    virtual ~TStrings() = default;

    int Count() const noexcept { return static_cast<int>(count_); }
    // Index outside 0 to Count()-1 raises EStringListError.
    AnsiString operator[](int index) const;
    AnsiString Get(int index) const { return (*this)[index]; }
    void Put(int index, const AnsiString& text);

    int Add(std::string_view text);
    // Room for count more texts of textBytes in all, so that a long list
    // added text by text is not copied as it grows (nor leaves the copies
    // behind in the heap).
    void Reserve(std::size_t count, std::size_t textBytes);
    void Insert(int index, const AnsiString& text);
    void Delete(int index);
    void Clear();
    // Exact, byte-wise comparison; -1 when absent.
    int IndexOf(std::string_view text) const noexcept;
    void Assign(const TStrings& other);
    // A copy of every text, in order.
    std::vector<AnsiString> Items() const;
    const_iterator begin() const noexcept { return const_iterator(&records_, 0); }
    const_iterator end() const noexcept { return const_iterator(&records_, records_.size()); }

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

private:
    std::size_t RecordAt(std::size_t index) const noexcept;
    void IndexBlocksFrom(std::size_t index);
    void SetFields(std::string_view text, const TDelimitedRule& rule);

    // Every text as its length (7 bits a byte, low bits first, the high bit
    // set on all but the last byte), then its bytes.
    std::string records_;
    // Where text 0, 64, 128, ... starts in records_.
    std::vector<std::size_t> blocks_;
    std::size_t count_ = 0;
};

class TStringList : public TStrings
{
public:
    using TStrings::TStrings;
    using TStrings::operator=;
};
