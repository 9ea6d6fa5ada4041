#pragma once
// The one INI parser behind the profile functions and TMemIniFile.
//
// Byte-oriented, in the system code page. A document keeps every line of the
// file with its own line end (CR LF, LF, a lone CR, or none on the last line),
// so that writing one key changes that key's line and nothing else.
//
// Reading rules: section and key names match ignoring ASCII case and the
// blanks and tabs around them; a key line is split at its first "=", the value
// trimmed of blanks and tabs; a line whose first non-blank byte is ";" is a
// comment; no inline comments, escapes or continuation lines; a section, key
// or value ends at its first NUL; the first of duplicate sections, and the
// first of duplicate keys within it, is the one found. Keys before the first
// section belong to none and are never found.
#include "platform/CodePage.h"
#include "platform/Profile.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TIniDocument
{
public:
    TIniDocument() : TIniDocument(std::string()) {}
    // Parses the whole content of a file.
    explicit TIniDocument(std::string content);

    // The trimmed value, quotes kept; nullopt when the section or key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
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

private:
    struct TLine
    {
        std::size_t Begin = 0;     // into text_; the line end follows the content
        std::size_t Length = 0;    // without the line end
        std::size_t EndLength = 0; // 0 only on the last line of a file
    };
    struct TSection
    {
        std::vector<TLine> Lines; // the header line first, except in the prelude
        std::unordered_map<std::string, std::size_t> Keys; // folded key -> line
    };

    void ParseLine(std::size_t begin, std::size_t length, std::size_t endLength);
    std::string_view LineText(const TLine& line) const;
    TLine AppendLine(std::string_view text, std::string_view end);
    const TSection* FindSection(std::string_view section) const;
    void EndLastLine();

    std::string text_;               // the file's bytes, then every line set since
    std::string lineEnd_ = "\r\n";   // for new lines: the file's first line end
    std::vector<TSection> sections_; // [0]: the lines before the first header
    std::unordered_map<std::string, std::size_t> sectionIndex_; // folded name -> first
};

// The profile read of one key of a parsed file (document null: no file), as
// GetPrivateProfileStringA copies it: the value with one pair of equal quotes
// (" or ') around it dropped, or defaultValue as passed when the file, section
// or key is missing; either cut to size - 1 bytes on a character boundary.
// Null names read as missing.
std::string ProfileString(const TIniDocument* document, const char* section, const char* key,
                          const char* defaultValue, std::size_t size);

// The profile read of one key as GetPrivateProfileIntA answers it: an optional
// sign and the decimal digits up to the first other byte, wrapping modulo 2^32;
// 0 without digits; defaultValue (bit for bit) when the value is empty or the
// file, section or key is missing.
UINT ProfileInt(const TIniDocument* document, const char* section, const char* key,
                int defaultValue);
