#pragma once
// The system code page of 8-bit texts and walking them by character.
//
// Every 8-bit text of the programs (AnsiString) is in the system code page:
// Windows-31J (CP932) under a Japanese locale, UTF-8 otherwise. Texts are
// converted only where they cross into the window system or the file system.
#include <cstddef>
#include <string>
#include <string_view>

using AnsiString = std::string;

enum class TCodePage
{
    Utf8,
    Cp932,
};

// The code page in force. Decided on first use from the locale environment
// (LC_ALL, then LC_CTYPE, then LANG: a language of "ja" gives CP932), unless a
// test has set it. Safe during static initialisation.
TCodePage SystemCodePage() noexcept;

// Tests and start-up code only: force the code page.
void SetSystemCodePage(TCodePage codePage) noexcept;

// The code page that a locale name such as "ja_JP.UTF-8" selects.
TCodePage CodePageOfLocaleName(const char* name) noexcept;
// The code page that the locale environment selects now (the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty; UTF-8 when none is).
TCodePage CodePageOfEnvironment() noexcept;

// True for a CP932 lead byte (0x81-0x9F, 0xE0-0xFC) when the code page is CP932;
// always false under UTF-8.
bool IsLeadByte(unsigned char byte) noexcept;

// Length in bytes of the character that starts at pos (pos < text.size()):
// 2 for a CP932 lead byte followed by a trail byte (0x40-0x7E, 0x80-0xFC; never
// a blank, TAB, "=", ";" or a quote), the sequence length of a well-formed
// UTF-8 character, 1 for anything else. Never reaches past the end.
std::size_t CharLengthAt(std::string_view text, std::size_t pos) noexcept;
// The same under the given code page rather than the system's.
std::size_t CharLengthAt(std::string_view text, std::size_t pos, TCodePage codePage) noexcept;

// Start of the last character of a non-empty text (walking from the start).
std::size_t LastCharStart(const std::string& text) noexcept;

// True when the byte at pos is a character of its own (not the second byte of
// a double-byte character). Walks from the start.
bool IsSingleByteCharAt(const std::string& text, std::size_t pos) noexcept;

// The longest prefix of at most limit bytes that ends on a character boundary,
// and its length.
std::string CutToBytes(const std::string& text, std::size_t limit);
std::size_t CutLength(std::string_view text, std::size_t limit) noexcept;

// Conversions between the system code page and UTF-8. Under UTF-8 the text
// is taken as it is. Under CP932 a text that does not convert (a byte or a
// character with no counterpart) is refused: false, and out is left empty.
// Never substitutes characters: a character that iconv maps one way only
// ("¥" to "\", "〜" U+301C to "～") has no counterpart either.
// Out of memory answers false as well.
bool CodePageToUtf8(const std::string& text, std::string& out) noexcept;
bool Utf8ToCodePage(const std::string& utf8, std::string& out) noexcept;

// A built-in text written as a UTF-8 literal, in the system code page. For a
// text that does not encode in CP932 the UTF-8 bytes are returned.
std::string BuiltInText(const char* utf8);

// ASCII-only case folding; bytes of double-byte characters are left alone.
std::string AsciiUpperCase(const std::string& text);
std::string AsciiLowerCase(const std::string& text);
// Equal ignoring ASCII case (walking characters, so trail bytes compare exactly).
bool SameTextAscii(const std::string& a, const std::string& b);
