#include "RecordingIni.h"

#include "Localization/Componentstring.h"
#include "platform/CodePage.h"
#include "support/ScopedCodePage.h"

#include <gtest/gtest.h>

namespace
{

using testing_support::ScopedCodePage;

struct TEscapeCase
{
    const char* Title;
    std::string Stored;    // in the file
    std::string Text;      // in the control after reading
    std::string Rewritten; // written back
};

TEST(Escaping, LineBreaksOfTextsAreBackslashN)
{
    const std::vector<TEscapeCase> cases = {
        {"two lines", "a\\nb", "a\r\nb", "a\\nb"},
        {"a folder name", "C:\\new\\nothing", "C:\r\new\r\nothing", "C:\\new\\nothing"},
        {"at the ends", "\\na\\n", "\r\na\r\n", "\\na\\n"},
        {"capital N stays", "a\\Nb", "a\\Nb", "a\\Nb"},
        {"lone LF", "a\nb", "a\nb", "a\\nb"},
        {"lone CR", "a\rb", "a\rb", "ab"},
        {"empty", "", "", ""},
    };
    for (const TEscapeCase& c : cases)
    {
        SCOPED_TRACE(c.Title);
        TRecordingIni ini;
        ini.Values["Key"] = c.Stored;
        std::string text = "design";
        ReadWriteText(&ini, "S", "Key", text, tfRead | tfWrite);
        EXPECT_EQ(text, c.Text);
        ASSERT_EQ(ini.Writes.size(), 1u);
        EXPECT_EQ(ini.Writes[0].second, c.Rewritten);
    }
}

TEST(Escaping, RawTextsPassAsTheyAre)
{
    TRecordingIni ini;
    ini.Values["Key"] = "a\\nb";
    std::string text;
    ReadWriteRawText(&ini, "S", "Key", text, tfRead);
    EXPECT_EQ(text, "a\\nb");
    text = "x\r\ny";
    ReadWriteRawText(&ini, "S", "Key", text, tfWrite);
    EXPECT_EQ(ini.Values["Key"], "x\r\ny");
}

TEST(Escaping, WritingLeavesTheTextAndAMissingKeyKeepsIt)
{
    TRecordingIni ini;
    std::string text = "one\r\ntwo";
    ReadWriteText(&ini, "S", "Key", text, tfWrite);
    EXPECT_EQ(text, "one\r\ntwo");
    EXPECT_EQ(ini.Values["Key"], "one\\ntwo");

    std::string kept = "design";
    ReadWriteText(&ini, "S", "Missing", kept, tfRead);
    EXPECT_EQ(kept, "design");
    ReadWriteText(nullptr, "S", "Key", kept, tfRead | tfWrite);
    EXPECT_EQ(kept, "design");
}

TEST(Escaping, ADoubleByteCharacterEndingInBackslashIsNoEscape)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    // 0x95 0x5C is one character whose second byte is the backslash.
    const std::string character = "\x95\x5C";
    TRecordingIni ini;
    ini.Values["Key"] = character + "n" + "\\n" + character + "\\n";
    std::string text;
    ReadWriteText(&ini, "S", "Key", text, tfRead);
    EXPECT_EQ(text, character + "n" + "\r\n" + character + "\r\n");

    ScopedCodePage utf8(TCodePage::Utf8);
    ReadWriteText(&ini, "S", "Key", text, tfRead);
    EXPECT_EQ(text, "\x95\r\n\r\n\x95\\\r\n");
}

} // namespace
