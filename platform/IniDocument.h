#pragma once
// The one INI parser behind the profile functions and TMemIniFile.
//
// Byte-oriented, in the system code page. A document keeps the file's bytes
// as they are, so that writing one key changes that key's line and nothing
// else; besides them it holds only an index of the sections, and of the keys
// of a section from the first look-up in it on, so that a file of a million
// tiny lines costs little more than its bytes and a load that asks for a few
// sections of a large file indexes only those. A look-up may thus build part
// of the index: a document must not be read from two threads at once. Lines
// end as TextLines.h cuts them.
//
// Reading rules: section and key names match ignoring ASCII case and the
// blanks and tabs around them; a key line is split at its first "=", the value
// trimmed of blanks and tabs; a line whose first non-blank byte is ";" is a
// comment; no inline comments, escapes or continuation lines; a section, key
// or value ends at its first NUL; the first of duplicate sections, and the
// first of duplicate keys within it, is the one found. Keys before the first
// section belong to none and are never found. A UTF-8 byte-order mark at the
// very start is no part of the first line, under either code page (in CP932
// its bytes could not begin a section line anyway).
#include "platform/CodePage.h"
#include "platform/IniNames.h"
#include "platform/NameTable.h"
#include "platform/Profile.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TIniDocument
{
public:
    TIniDocument() : TIniDocument(std::string()) {}
    // Parses the whole content of a file. A UTF-8 byte-order mark at its start
    // is skipped under either code page (and kept in Serialize).
    explicit TIniDocument(std::string content);
    TIniDocument(const TIniDocument& other);
    TIniDocument& operator=(const TIniDocument& other);
    TIniDocument(TIniDocument&& other) noexcept;
    TIniDocument& operator=(TIniDocument&& other) noexcept;
    ~TIniDocument();

    // The trimmed value, quotes kept; nullopt when the section or key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // The same as a view into the document, valid until the next Set.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;
    std::optional<std::string_view> Find(const char* section, const char* key) const;
    bool HasSection(std::string_view section) const;

    // Sets key = value in section: replaces the line of the key that Value
    // finds, or adds the line at the end of the section (after its last line
    // that is not blank), creating the section at the end of the document.
    // The bare key and section are written; CR is dropped from the value and
    // LF is written as the two characters "\n", so the value stays on one line.
    // Names and value end at their first NUL. False, with nothing changed, for
    // a name that would not read back as itself: a line break in either name,
    // a section that would end early (at a "]"), a key holding "=" or starting
    // with "[" or ";".
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    // The content with every line as read, changed lines as set.
    std::string Serialize() const;

    // True while nothing was set and the document was parsed from exactly
    // content under the code page in force now.
    bool IsParseOf(std::string_view content) const noexcept;

private:
    // Offsets into text_; the document refuses to grow past them.
    using TOffset = TNameTable::TOffset;
    // A section or key name where it stands in text_, measured once, when
    // its line is first read.
    using TName = TNameTable::TName;

    struct TNewSection
    {
        TOffset Header;  // its section line
        TOffset Section; // its name, which stands for it in keys_
        std::vector<TOffset> Lines;
    };

    bool FindSection(std::string_view name) const;
    std::optional<std::string_view> FindKey(std::string_view name) const;
    std::string_view FileText() const noexcept;
    std::string_view RegionOf(TOffset at) const noexcept;
    std::string_view ContentAt(TOffset at) const noexcept;
    std::string_view NameText(TName name) const noexcept;
    TCodePage CodePageOf(TOffset at) const;
    std::uint64_t HashOf(TName name) const;
    std::size_t CountSectionLines() const noexcept;
    void AddSection(std::size_t slot, TName name, std::uint64_t hash);
    std::size_t NextSectionLine(std::size_t pos) const noexcept;
    std::size_t SectionSlot(std::string_view folded, std::uint64_t hash) const;
    struct TSectionKeys;
    TSectionKeys& KeysOf(TOffset section) const;
    std::optional<std::string_view> Scan(TSectionKeys& keys, std::string_view name) const;
    TSectionKeys& Indexed(TSectionKeys& keys) const;
    void AddKey(TSectionKeys& keys, TName key, bool inOrder) const;
    std::size_t KeySlot(const TNameTable& keys, std::string_view folded, std::uint64_t hash,
                        TCodePage codePage) const;
    std::string_view ValueOf(TName key) const;
    TOffset KeyLineOf(TName key) const noexcept;
    TOffset AppendLine(std::string_view text, TCodePage codePage);
    TOffset Latest(TOffset line) const;
    TOffset SectionAnchor(TOffset section) const;
    void EndOpenLastLine() noexcept;
    void AppendLatest(std::string& out, TOffset line) const;
    // What a document moved from is left as: an empty one.
    void BecomeEmpty() noexcept;

    // The file's bytes, then every line set since, each with a line end.
    std::string text_;
    std::size_t original_ = 0;  // the file's size
    std::size_t bodyStart_ = 0; // behind the byte-order mark
    TCodePage codePage_ = TCodePage::Utf8;
    std::string lineEnd_ = "\r\n"; // for new lines: the file's first line end

    // The name of the first section line of each name. A section is known by
    // where its name starts.
    TNameTable sections_;
    // The keys of each section looked up or set in, by its name's start.
    // Look-ups that come in the file's order are answered by reading the
    // section's lines as far as they ask (the scan); the first that cannot be
    // has the first key line of each name indexed, in a table and, for a
    // section of up to MaxInOrder key lines, in file order.
    struct TSectionKeys
    {
        std::size_t Start = 0;   // the section's first line
        std::size_t End = 0;     // behind its last
        std::size_t Scanned = 0; // the next line that the scan reads
        IniNames::TPrintSet Prints; // of the keys the scan read
        bool Indexed = false;
        TNameTable Table;
        std::vector<TName> Lines; // in file order; left behind once Set changes a line
    };
    static constexpr std::size_t MaxInOrder = 4096;
    mutable std::unordered_map<TOffset, TSectionKeys> keys_;
    // The section found last, by the bare name asked for and the code page it
    // was asked under: the first section of a name stays the first whatever
    // Set adds. A copy starts without one, since it points into keys_.
    struct TLastSection
    {
        TLastSection() = default;
        TLastSection(const TLastSection&) noexcept {}
        TLastSection& operator=(const TLastSection&) noexcept
        {
            *this = TLastSection();
            return *this;
        }
        // keys_ moves with it, and its entries stay where they are.
        TLastSection(TLastSection&&) noexcept = default;
        TLastSection& operator=(TLastSection&&) noexcept = default;

        std::string Name;
        std::string Asked; // the name as a C string gave it, blanks and all
        bool AskedKnown = false;
        TCodePage CodePage = TCodePage::Utf8;
        TSectionKeys* Keys = nullptr;
        // Once the section is indexed, the key line tried first, as an index
        // of Keys->Lines.
        std::size_t Next = 0;
    };
    mutable TLastSection last_;

    // What Set changed.
    // The lines that Set appended to text_, by their start, with the code
    // page of their names.
    std::vector<std::pair<TOffset, TCodePage>> appended_;
    std::map<TOffset, TOffset> replaced_;              // a line -> the line set in its place
    std::map<TOffset, std::vector<TOffset>> inserted_; // a line start of the file -> lines before it
    std::vector<TNewSection> newSections_;             // after the end of the file
    bool lastLineEnded_ = false;                       // a line end added to the file's last line
    bool changed_ = false;
};

// The document of a file's content: the one the profile functions keep parsed
// when they keep this very content, so that a file read both ways is held
// once; else a new one.
std::shared_ptr<const TIniDocument> SharedIniDocument(std::string content);

// The profile read of one key of a parsed file (document null: no file), as
// GetPrivateProfileStringA copies it: the value with one pair of equal quotes
// (" or ') around it dropped, or defaultValue as passed when the file, section
// or key is missing; either cut to size - 1 bytes on a character boundary.
// Null names read as missing. ProfileText answers the same as a view into the
// document or into defaultValue.
std::string ProfileString(const TIniDocument* document, const char* section, const char* key,
                          const char* defaultValue, std::size_t size);
std::string_view ProfileText(const TIniDocument* document, const char* section, const char* key,
                             const char* defaultValue, std::size_t size);

// The profile read of one key as GetPrivateProfileIntA answers it: an optional
// sign and the decimal digits up to the first other byte, wrapping modulo 2^32;
// 0 without digits; defaultValue (bit for bit) when the value is empty or the
// file, section or key is missing.
UINT ProfileInt(const TIniDocument* document, const char* section, const char* key,
                int defaultValue);
