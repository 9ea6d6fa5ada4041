/*
 * Checks the code-page layer: how the active code page is chosen from LC_ALL, LC_CTYPE and LANG
 * and then fixed on first use, how text is walked byte by byte under CP932 and UTF-8, and how it
 * is cut, converted to and from UTF-8 and case-folded. Most tests pin the active code page with
 * ScopedCodePage, so each expectation holds only for the code page set at that point. Two of the
 * CP932 constants below have a backslash as trail byte, which is what gives the single-byte checks
 * on them their point.
 */
#include "platform/CodePage.h"

#include "support/ScopedCodePage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using testing_support::ScopedCodePage;
using testing_support::ScopedEnv;

namespace
{

// Texts in CP932 bytes.
const std::string kHyou = "\x95\x5C";  // 表, trail byte "\"
const std::string kSo = "\x83\x5C";    // ソ, trail byte "\"
const std::string kWaveDash = "\x81\x60"; // ～ (U+FF5E)
const std::string kSquareMetre = "\x87\x75"; // ㎡, NEC row 13
const std::string kMaru1 = "\x87\x40"; // ①, NEC row 13

} // namespace

// Each case sets or unsets all three variables, so one case's values cannot carry into the next.
// The first variable in the order LC_ALL, LC_CTYPE, LANG that is set and not empty decides, and a
// Japanese locale name gives CP932 whatever encoding it names. E.g. LC_ALL empty and LANG
// ja_JP.UTF-8: LC_ALL is skipped, LANG decides, CP932. jav_ID shows that a name merely starting
// with ja does not count.
TEST(CodePageDecision, FirstSetVariableOfLcAllLcCtypeLangDecides)
{
    struct Case
    {
        // nullopt means the variable is unset, as against an empty string, which is set but
        // skipped.
        std::optional<std::string> lcAll, lcCtype, lang;
        TCodePage expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt, TCodePage::Utf8},
        {std::nullopt, std::nullopt, "ja_JP.UTF-8", TCodePage::Cp932},
        {std::nullopt, std::nullopt, "ja", TCodePage::Cp932},
        {std::nullopt, std::nullopt, "ja_JP.eucJP", TCodePage::Cp932},
        {std::nullopt, std::nullopt, "de_DE.UTF-8", TCodePage::Utf8},
        {std::nullopt, std::nullopt, "C", TCodePage::Utf8},
        {std::nullopt, std::nullopt, "POSIX", TCodePage::Utf8},
        {"C", std::nullopt, "ja_JP.UTF-8", TCodePage::Utf8},   // LC_ALL beats LANG
        {"ja_JP", std::nullopt, "C.UTF-8", TCodePage::Cp932},  // and the other way round
        {"", std::nullopt, "ja_JP.UTF-8", TCodePage::Cp932},   // empty LC_ALL is skipped
        {"", "", "ja_JP.UTF-8", TCodePage::Cp932},
        {std::nullopt, "ja_JP.UTF-8", "en_US.UTF-8", TCodePage::Cp932},
        {std::nullopt, "en_US.UTF-8", "ja_JP.UTF-8", TCodePage::Utf8},
        {"", "", "", TCodePage::Utf8},
        {std::nullopt, std::nullopt, "jav_ID", TCodePage::Utf8}, // Javanese, not Japanese
    };
    for (const Case& c : cases)
    {
        // Both arms build a ScopedEnv, so nullopt unsets the variable and a value sets it; the
        // three guards live until the end of the iteration.
        auto scoped = [](const char* name, const std::optional<std::string>& value) {
            return value ? ScopedEnv(name, *value) : ScopedEnv(name, nullptr);
        };
        ScopedEnv lcAll = scoped("LC_ALL", c.lcAll);
        ScopedEnv lcCtype = scoped("LC_CTYPE", c.lcCtype);
        ScopedEnv lang = scoped("LANG", c.lang);
        EXPECT_EQ(CodePageOfEnvironment(), c.expected)
            << "LC_ALL=" << c.lcAll.value_or("(unset)") << " LC_CTYPE=" << c.lcCtype.value_or("(unset)")
            << " LANG=" << c.lang.value_or("(unset)");
    }
    // A null locale name counts as no Japanese locale, and a modifier after @ does not hide the ja
    // language part.
    EXPECT_EQ(CodePageOfLocaleName(nullptr), TCodePage::Utf8);
    EXPECT_EQ(CodePageOfLocaleName("ja_JP@euro"), TCodePage::Cp932);
}

// SystemCodePage keeps its first decision: after LANG gives CP932, a later LC_ALL=C does not
// change it, and only SetSystemCodePage replaces it.
TEST(CodePageDecision, FirstUseDecidesFromEnvironmentOnce)
{
    // Each test runs in a process of its own, so this is the first use here.
    ScopedEnv lcAll("LC_ALL", nullptr);
    ScopedEnv lcCtype("LC_CTYPE", nullptr);
    ScopedEnv lang("LANG", "ja_JP.UTF-8");
    EXPECT_EQ(SystemCodePage(), TCodePage::Cp932);
    // Set after the first call, so the kept CP932 must survive it.
    ScopedEnv later("LC_ALL", "C");
    EXPECT_EQ(SystemCodePage(), TCodePage::Cp932);
    SetSystemCodePage(TCodePage::Utf8);
    EXPECT_EQ(SystemCodePage(), TCodePage::Utf8);
}

// The true cases sit at the ends of the ranges 0x81..0x9F and 0xE0..0xFC, the false ones just
// outside or between them.
TEST(CodePageWalk, Cp932CharactersAndTheirTrailBytes)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    EXPECT_TRUE(IsLeadByte(0x81));
    EXPECT_TRUE(IsLeadByte(0x9F));
    EXPECT_TRUE(IsLeadByte(0xE0));
    EXPECT_TRUE(IsLeadByte(0xFC));
    EXPECT_FALSE(IsLeadByte(0x80));
    EXPECT_FALSE(IsLeadByte(0xA0));
    EXPECT_FALSE(IsLeadByte(0xB1)); // half-width katakana
    EXPECT_FALSE(IsLeadByte(0xFD));
    EXPECT_FALSE(IsLeadByte('\\'));

    // Byte layout: a at 0, kHyou at 1 and 2, 0xB1 at 3, kSo at 4 and 5, the last two-byte
    // character at 6 and 7; lengths are asked at the start of each character.
    const std::string text = "a" + kHyou + "\xB1" + kSo + "\x82\x61"; // trail "a"
    EXPECT_EQ(CharLengthAt(text, 0), 1u);
    EXPECT_EQ(CharLengthAt(text, 1), 2u);
    EXPECT_EQ(CharLengthAt(text, 3), 1u);
    EXPECT_EQ(CharLengthAt(text, 4), 2u);
    EXPECT_EQ(CharLengthAt(text, 6), 2u);
    // The answer is for the character the byte belongs to, not for the byte alone, so a trail byte
    // equal to a backslash is not single-byte.
    EXPECT_FALSE(IsSingleByteCharAt(text, 2)); // the "\" of 表
    EXPECT_FALSE(IsSingleByteCharAt(text, 5)); // the "\" of ソ
    EXPECT_FALSE(IsSingleByteCharAt(text, 1));
    EXPECT_TRUE(IsSingleByteCharAt(text, 0));
    EXPECT_TRUE(IsSingleByteCharAt(text, 3));
    // Gives 6, the start of the final two-byte character, not 7, where its trail byte sits.
    EXPECT_EQ(LastCharStart(text), 6u);
    // Here the backslash at 2 follows a complete character, so it is a character of its own.
    EXPECT_EQ(LastCharStart(kHyou + "\\"), 2u);
    EXPECT_TRUE(IsSingleByteCharAt(kHyou + "\\", 2));
}

// A lead byte with nothing after it, or followed by a byte that cannot be a trail byte, counts as
// a one-byte character, and the byte after it stays a character of its own.
TEST(CodePageWalk, Cp932LeadByteWithoutTrailIsOneByte)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    const std::string atEnd = "ab\x95";
    EXPECT_EQ(CharLengthAt(atEnd, 2), 1u);
    EXPECT_EQ(LastCharStart(atEnd), 2u);
    EXPECT_TRUE(IsSingleByteCharAt(atEnd, 2));
    for (const char next : {' ', '\t', '=', ';', '"', '\r', '\n', '\0'})
    {
        // Built with operator+ on a char so that even the NUL case gives a three-byte string; a C
        // string literal would stop at the NUL.
        const std::string text = std::string("\x95") + next + "x";
        EXPECT_EQ(CharLengthAt(text, 0), 1u) << static_cast<int>(next);
        EXPECT_TRUE(IsSingleByteCharAt(text, 1)) << static_cast<int>(next);
    }
}

// A well-formed sequence counts all its bytes; a truncated, overlong, surrogate, out-of-range or
// stray byte counts as one, so a walk moves past it one byte at a time.
TEST(CodePageWalk, Utf8SequencesAndMalformedBytes)
{
    ScopedCodePage utf8(TCodePage::Utf8);
    struct Case
    {
        std::string text;
        std::size_t length;
    };
    const std::vector<Case> cases = {
        {"a", 1},
        {"\xC3\xA9", 2},         // é
        {"\xE8\xA1\xA8", 3},     // 表
        {"\xF0\x9F\x98\x80", 4}, // emoji
        {"\xC3", 1},             // cut short at the end
        {"\xE8\xA1", 1},
        {"\xC0\xAF", 1},         // overlong "/"
        {"\xE0\x80\xAF", 1},     // overlong "/"
        {"\xED\xA0\x80", 1},     // surrogate
        {"\xF4\x90\x80\x80", 1}, // beyond U+10FFFF
        {"\x80", 1},
        {"\xFF", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharLengthAt(c.text, 0), c.length) << testing::PrintToString(c.text);
    // IsLeadByte follows the active code page: 0x95, a CP932 lead byte, is not one under UTF-8.
    EXPECT_FALSE(IsLeadByte(0x95));
    EXPECT_FALSE(IsSingleByteCharAt("\xE8\xA1\xA8", 0));
}

// CutToBytes keeps the longest prefix within limit bytes that splits no character. E.g. "ab" +
// kHyou with limit 3: three bytes would keep only the lead byte of kHyou, so the cut falls back to
// 2, "ab". A lone lead byte at the end is a one-byte character and fits.
TEST(CodePageCut, CutsOnCharacterBoundaries)
{
    struct Case
    {
        TCodePage codePage;
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {TCodePage::Cp932, "ab" + kHyou, 3, "ab"},
        {TCodePage::Cp932, "ab" + kHyou, 4, "ab" + kHyou},
        {TCodePage::Cp932, kHyou + kSo, 3, kHyou},
        {TCodePage::Cp932, kHyou + "\\", 2, kHyou},
        {TCodePage::Cp932, "a\x95", 2, "a\x95"}, // a lone lead byte at the end
        {TCodePage::Cp932, "abc", 0, ""},
        {TCodePage::Cp932, "abc", 10, "abc"},
        {TCodePage::Utf8, "a\xE8\xA1\xA8", 3, "a"},
        {TCodePage::Utf8, "a\xE8\xA1\xA8", 4, "a\xE8\xA1\xA8"},
    };
    for (const Case& c : cases)
    {
        // Each case sets its own code page for the length of its iteration.
        ScopedCodePage codePage(c.codePage);
        EXPECT_EQ(CutToBytes(c.text, c.limit), c.expected)
            << testing::PrintToString(c.text) << " limit " << c.limit;
    }
}

// Each pair must convert both ways: ASCII with backslash and tilde, two-byte characters, NEC row
// 13, half-width katakana, an IBM extension and the empty string.
TEST(CodePageConversion, Cp932RoundTrips)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    struct Case
    {
        std::string cp932;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {"plain \\ ~ text", "plain \\ ~ text"},
        {kHyou + kSo, "表ソ"},
        {kWaveDash, "～"},
        {kSquareMetre, "㎡"},
        {kMaru1, "①"},
        {"\xB1\xB2", "ｱｲ"},
        {"\xFA\x5C", "纊"}, // IBM extension, trail "\"
        {"", ""},
    };
    for (const Case& c : cases)
    {
        std::string utf8;
        // ASSERT ends the test at the first failed conversion, so output is compared only after a
        // success.
        ASSERT_TRUE(CodePageToUtf8(c.cp932, utf8)) << c.utf8;
        EXPECT_EQ(utf8, c.utf8);
        std::string back;
        ASSERT_TRUE(Utf8ToCodePage(c.utf8, back)) << c.utf8;
        EXPECT_EQ(back, c.cp932) << c.utf8;
    }
    std::string utf8;
    // The NEC-selected form decodes to the same character, which the round trip above encodes back
    // as 0xFA 0x5C, so this direction is one-way.
    ASSERT_TRUE(CodePageToUtf8("\xED\x40", utf8)); // NEC-selected IBM extension
    EXPECT_EQ(utf8, "纊");
}

// A failed conversion returns false and leaves the output empty, neither the old "stale" value nor
// a partial result.
TEST(CodePageConversion, WhatDoesNotConvertIsRefused)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    for (const std::string& bad : {std::string("ab\x95"), std::string("\x80"), std::string("\xA0"),
                                  std::string("\xFD"), std::string("x\x81\x20y")})
    {
        std::string out = "stale";
        EXPECT_FALSE(CodePageToUtf8(bad, out)) << testing::PrintToString(bad);
        EXPECT_TRUE(out.empty());
    }
    // No counterpart at all, malformed UTF-8, and the one-way best fits of
    // iconv ("¥" would become "\", "〜" would become "～").
    for (const std::string& bad : {std::string("€"), std::string("😀"), std::string("a\xC3"),
                                  std::string("¥"), std::string("〜"), std::string("\xE8\xA1")})
    {
        std::string out = "stale";
        EXPECT_FALSE(Utf8ToCodePage(bad, out)) << bad;
        EXPECT_TRUE(out.empty());
    }
}

// Under UTF-8 both conversions copy the bytes unchanged and succeed, even on bytes such as 0xFF
// that are not valid UTF-8.
TEST(CodePageConversion, Utf8CodePageTakesTextAsItIs)
{
    ScopedCodePage utf8(TCodePage::Utf8);
    const std::string bytes = "\x95\x5C \xFF";
    std::string out;
    EXPECT_TRUE(CodePageToUtf8(bytes, out));
    EXPECT_EQ(out, bytes);
    EXPECT_TRUE(Utf8ToCodePage(bytes, out));
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(BuiltInText("～"), "～");
}

// BuiltInText turns UTF-8 literals into the active code page; ASCII passes unchanged, and text
// with no CP932 form comes back as its UTF-8 bytes rather than as an error or empty text.
TEST(CodePageConversion, BuiltInTextFollowsTheCodePage)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    EXPECT_EQ(BuiltInText("表～"), kHyou + kWaveDash);
    EXPECT_EQ(BuiltInText("Invalid Format"), "Invalid Format");
    EXPECT_EQ(BuiltInText("€"), "€"); // no CP932 form: the UTF-8 bytes
}

// Folding changes only ASCII letters that are characters of their own; a trail byte that equals an
// ASCII letter keeps its case, since changing it would make one CP932 character into another.
TEST(CodePageCase, FoldsAsciiOnlyAndLeavesTrailBytesAlone)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    const std::string upperTrail = "\x82\x60"; // Ａ: trail byte "`"
    const std::string letterTrail = "\x83\x61"; // ヂ: trail byte "a"
    const std::string text = "key" + letterTrail + kHyou + "Z";
    EXPECT_EQ(AsciiUpperCase(text), "KEY" + letterTrail + kHyou + "Z");
    EXPECT_EQ(AsciiLowerCase("KEY" + std::string("\x83\x41") + "Z"), "key\x83\x41z");
    // 0xB1 is a single-byte character, so the "a" after it is a character of its own and is
    // folded.
    EXPECT_EQ(AsciiUpperCase("\xB1" "a"), "\xB1" "A");
    EXPECT_EQ(AsciiUpperCase(upperTrail), upperTrail);

    EXPECT_TRUE(SameTextAscii("Section" + kHyou, "sECTION" + kHyou));
    EXPECT_FALSE(SameTextAscii("\x83\x61", "\x83\x41")); // ヂ and ア differ only in the case of a trail byte
    EXPECT_FALSE(SameTextAscii("ab", "abc"));
    EXPECT_TRUE(SameTextAscii("", ""));

    // Switches to UTF-8 for the rest of the test; the bytes of é are not ASCII and are left alone.
    ScopedCodePage utf8(TCodePage::Utf8);
    EXPECT_EQ(AsciiUpperCase("é"), "é");
    EXPECT_TRUE(SameTextAscii("Ab", "aB"));
}
