// Generated catalogues and their entries: built-in texts in both code pages,
// loading layer on layer, the walk over both kinds of entry.
#include "localization/ProgramLayout.h"
#include "support/ScopedCodePage.h"

#include "Localization/IniInteger.h"
#include "Localization/IniString.h"
#include "Ondrel_BrisvaneIni.h"
#include "Ondrel_WalkTestIni.h"

#include "platform/IniFiles.h"
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using testing_support::MakeDirs;
using testing_support::ReadFile;
using testing_support::ScopedCodePage;
using testing_support::TempDir;
using testing_support::TProgramLayout;
using testing_support::WriteFile;

// Brisvane's 14 entries in catalogue order with their built-in texts.
std::vector<std::pair<const AnsiString*, std::string>> Entries(const Ondrel_BrisvaneIni& c)
{
    return {
        {&c.Region.None, "その他"},
        {&c.Region.NorthAmerica, "北アメリカ"},
        {&c.Region.SouthAmerica, "南アメリカ"},
        {&c.Region.Europe, "ヨーロッパ"},
        {&c.Region.Africa, "アフリカ"},
        {&c.Region.Asia, "アジア"},
        {&c.Region.Oceania, "オセアニア"},
        {&c.Interval.Interval, "間隔"},
        {&c.Interval.Hourly, "時刊"},
        {&c.Interval.Daily, "日刊"},
        {&c.Interval.Monthly, "月刊"},
        {&c.Message.Success, "インポートに成功しました。"},
        {&c.Message.Failure, "インポートに失敗しました。フォーマット、気象ファイルを確認してください。"},
        {&c.Message.InvalidHeader,
         "ヘッダーファイルを読み込めません。フォーマットか気象ファイルを変更してください。"},
    };
}

// The keys of the file in the order they stand, "[Section]" lines included.
std::vector<std::string> KeysInOrder(const std::string& path)
{
    std::vector<std::string> keys;
    std::string text = ReadFile(path);
    std::size_t start = 0;
    while (start < text.size())
    {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[')
            keys.push_back(line);
        else if (auto eq = line.find('='); eq != std::string::npos)
            keys.push_back(line.substr(0, eq));
        start = end + 1;
    }
    return keys;
}

TEST(CatalogueTest, BuiltInTextsInTheCodePageInForce)
{
    TProgramLayout layout;
    {
        ScopedCodePage utf8(TCodePage::Utf8);
        Ondrel_BrisvaneIni catalogue("");
        for (const auto& [member, text] : Entries(catalogue))
            EXPECT_EQ(*member, text);
    }
    {
        ScopedCodePage cp932(TCodePage::Cp932);
        Ondrel_BrisvaneIni catalogue("");
        EXPECT_EQ(catalogue.Region.None, "\x82\xBB\x82\xCC\x91\xBC");
        for (const auto& [member, text] : Entries(catalogue))
        {
            std::string expected;
            ASSERT_TRUE(Utf8ToCodePage(text, expected));
            EXPECT_EQ(*member, expected);
        }
        EXPECT_EQ(catalogue.Message.InvalidHeader.size(), 80u);
    }
}

TEST(CatalogueTest, NewCatalogueWithoutOverrideFile)
{
    TProgramLayout layout;
    Ondrel_BrisvaneIni catalogue("");
    EXPECT_EQ(catalogue.DefaultFileName, "./ondrel_Brisvane.ini");
    EXPECT_EQ(catalogue.LoadedFileName, "./ondrel_Brisvane.ini");
    EXPECT_FALSE(catalogue.Load(""));
    EXPECT_EQ(catalogue.Region.Europe, "ヨーロッパ");
}

TEST(CatalogueTest, FileChangesOnlyTheKeysItHolds)
{
    TProgramLayout layout;
    const std::string value300(300, 'v');
    WriteFile(layout.StartFile("lang.ini"),
              "[Region]\r\nEurope=Europa\r\noceania = Ozeanien\r\n"
              "[Message]\r\n  InvalidHeader  =Kopf\r\nSuccess=\r\nFailure=" + value300 + "\r\n");
    Ondrel_BrisvaneIni catalogue("");
    EXPECT_TRUE(catalogue.Load("lang.ini"));
    EXPECT_EQ(catalogue.LoadedFileName, "lang.ini");
    EXPECT_EQ(catalogue.Region.Europe, "Europa");
    EXPECT_EQ(catalogue.Region.Oceania, "Ozeanien");
    EXPECT_EQ(catalogue.Message.InvalidHeader, "Kopf");
    EXPECT_EQ(catalogue.Message.Success, "");
    EXPECT_EQ(catalogue.Message.Failure, value300.substr(0, 255));
    EXPECT_EQ(catalogue.Region.Asia, "アジア");
    EXPECT_EQ(catalogue.Region.None, "その他");
    EXPECT_EQ(catalogue.Interval.Monthly, "月刊");
}

TEST(CatalogueTest, LoadsLayerOnLayer)
{
    TProgramLayout layout;
    WriteFile(layout.StartFile("ondrel_Brisvane.ini"), "[Region]\nEurope=Override\nAsia=Asien\n");
    WriteFile(layout.StartFile("second.ini"), "[Region]\nEurope=Second\n");
    MakeDirs(layout.StartFile("folder.ini"));

    Ondrel_BrisvaneIni catalogue("");
    EXPECT_EQ(catalogue.Region.Europe, "Override");
    EXPECT_TRUE(catalogue.Load("second.ini"));
    EXPECT_EQ(catalogue.Region.Europe, "Second");
    EXPECT_EQ(catalogue.Region.Asia, "Asien");

    // A missing file and a folder of that name change nothing.
    EXPECT_FALSE(catalogue.Load("missing.ini"));
    EXPECT_EQ(catalogue.LoadedFileName, "missing.ini");
    EXPECT_TRUE(catalogue.Load("folder.ini"));
    EXPECT_EQ(catalogue.LoadedFileName, "folder.ini");
    EXPECT_EQ(catalogue.Region.Europe, "Second");
    EXPECT_EQ(catalogue.Region.Asia, "Asien");
    EXPECT_EQ(catalogue.Region.Africa, "アフリカ");
}

TEST(CatalogueTest, PathIsTakenLiterally)
{
    TProgramLayout layout;
    WriteFile(layout.StartFile("lang.ini"), "[Region]\nEurope=Europa\n");
    Ondrel_BrisvaneIni catalogue("");
    EXPECT_FALSE(catalogue.Load("*.ini"));
    EXPECT_FALSE(catalogue.Load("lan?.ini"));
    EXPECT_EQ(catalogue.Region.Europe, "ヨーロッパ");
}

TEST(CatalogueTest, WriteModeWritesEveryEntryInOrder)
{
    TProgramLayout layout;
    Ondrel_BrisvaneIni catalogue("");
    catalogue.Region.Asia = "Asien";
    EXPECT_TRUE(catalogue.ReadWrite("out.ini", 0));
    EXPECT_EQ(KeysInOrder(layout.StartFile("out.ini")),
              (std::vector<std::string>{"[Region]", "None", "NorthAmerica", "SouthAmerica",
                                        "Europe", "Africa", "Asia", "Oceania", "[Interval]",
                                        "Interval", "Hourly", "Daily", "Monthly", "[Message]",
                                        "Success", "Failure", "InvalidHeader"}));

    Ondrel_BrisvaneIni reread("out.ini");
    for (const auto& [member, text] : Entries(reread))
        EXPECT_EQ(*member, member == &reread.Region.Asia ? "Asien" : text);
}

TEST(CatalogueTest, WalkVisitsBothKindsInKeyOrder)
{
    TProgramLayout layout;
    Ondrel_WalkTestIni catalogue("");
    EXPECT_EQ(catalogue.First.Alpha, "a");
    EXPECT_EQ(catalogue.First.Count_int, -7);
    EXPECT_EQ(catalogue.First.Beta, "tab\tend");
    EXPECT_EQ(catalogue.First.Gamma_int, 1000);
    EXPECT_EQ(catalogue.Second.KeyOfSixteenChar, "back\\slash \\n stays");
    EXPECT_EQ(catalogue.Second.KeyOfEighteenChars, "");

    EXPECT_TRUE(catalogue.ReadWrite("walk.ini", 0));
    EXPECT_EQ(KeysInOrder(layout.StartFile("walk.ini")),
              (std::vector<std::string>{"[First]", "Alpha", "Count_int", "Beta", "Gamma_int",
                                        "[Second]", "KeyOfSixteenChar", "KeyOfSeventeenChr",
                                        "KeyOfEighteenChars", "Z"}));

    WriteFile(layout.StartFile("walk.ini"),
              "[first]\nCOUNT_INT=500\ngamma_int=\n[Second]\nkeyofsixteenchar=16\n"
              "KeyOfSeventeenChr=17\nKeyOfEighteenChars=18\n");
    EXPECT_TRUE(catalogue.Load("walk.ini"));
    EXPECT_EQ(catalogue.First.Count_int, 500);
    EXPECT_EQ(catalogue.First.Gamma_int, 1000); // an empty value keeps the number
    EXPECT_EQ(catalogue.First.Alpha, "a");
    EXPECT_EQ(catalogue.Second.KeyOfSixteenChar, "16");
    EXPECT_EQ(catalogue.Second.KeyOfSeventeenChr, "17");
    EXPECT_EQ(catalogue.Second.KeyOfEighteenChars, "18");
}

TEST(CatalogueTest, TrailByteBackslashSurvivesTheRoundTrip)
{
    TProgramLayout layout(TCodePage::Cp932);
    Ondrel_WalkTestIni catalogue("");
    EXPECT_EQ(catalogue.Second.Z, "\x95\x5C\x8E\xA6"); // 表示
    EXPECT_TRUE(catalogue.ReadWrite("walk.ini", 0));
    catalogue.Second.Z.clear();
    EXPECT_TRUE(catalogue.Load("walk.ini"));
    EXPECT_EQ(catalogue.Second.Z, "\x95\x5C\x8E\xA6");
}

TEST(EntryTest, MissingKeyKeepsTheTextWhole)
{
    // The UTF-8 form of a built-in may be longer than the 255 bytes a read
    // brings back; a file without the key must not cut it.
    TProgramLayout layout;
    WriteFile(layout.StartFile("f.ini"), "[S]\nOther=x\n");
    const AnsiString long300(300, 'k');
    AnsiString value = long300;
    EXPECT_TRUE(IniReadString("f.ini", "S", "Key              ", &value));
    EXPECT_EQ(value, long300);
    EXPECT_TRUE(IniReadString("f.ini", "Missing", "Other", &value));
    EXPECT_TRUE(IniReadString("nofile.ini", "S", "Other", &value));
    EXPECT_EQ(value, long300);
    EXPECT_TRUE(IniReadString("f.ini", "S", "Other            ", &value));
    EXPECT_EQ(value, "x");
}

TEST(EntryTest, NamesStopAtTheirFirstNul)
{
    TProgramLayout layout;
    WriteFile(layout.StartFile("f.ini"), "[S]\nKey=x\n");
    AnsiString value = "old";
    EXPECT_TRUE(IniReadWriteString(1, std::string("f.ini\0junk", 10), std::string("S\0T", 3),
                                   std::string("Key\0Other", 9), &value));
    EXPECT_EQ(value, "x");
}

TEST(EntryTest, WritesALongTextWholeAndUpToItsNul)
{
    TProgramLayout layout;
    const AnsiString long2000(2000, 'w');
    AnsiString value = long2000;
    EXPECT_TRUE(IniReadWriteString(0, "f.ini", "S", "Long             ", &value));
    value = std::string("cut\0here", 8);
    EXPECT_TRUE(IniReadWriteString(0, "f.ini", "S", "Nul              ", &value));
    TMemIniFile ini("f.ini");
    EXPECT_EQ(ini.ReadString("S", "Long", ""), long2000);
    EXPECT_EQ(ini.ReadString("S", "Nul", ""), "cut");

    AnsiString buffer = "previous";
    IniFormatString(buffer, std::string("a%sb\0c", 6));
    EXPECT_EQ(buffer, "a%sb");
}

TEST(EntryTest, IntegerEntries)
{
    TProgramLayout layout;
    WriteFile(layout.StartFile("f.ini"), "[EcoGraph]\nRefundmentUnit_int=500\nText=abc\n");
    std::int32_t value = 1000;
    EXPECT_TRUE(IniReadWriteInteger(1, "f.ini", "EcoGraph", "RefundmentUnit_int", &value));
    EXPECT_EQ(value, 500);
    EXPECT_TRUE(IniReadWriteInteger(1, "f.ini", "EcoGraph", "Missing          ", &value));
    EXPECT_TRUE(IniReadWriteInteger(1, "f.ini", "Other", "RefundmentUnit_int", &value));
    EXPECT_EQ(value, 500);
    EXPECT_TRUE(IniReadWriteInteger(1, "f.ini", "EcoGraph", "Text             ", &value));
    EXPECT_EQ(value, 0);

    value = -7;
    EXPECT_TRUE(IniReadWriteInteger(0, "f.ini", "EcoGraph", "Minus            ", &value));
    EXPECT_NE(ReadFile(layout.StartFile("f.ini")).find("Minus=-7"), std::string::npos);
    value = 0;
    EXPECT_TRUE(IniReadWriteInteger(1, "f.ini", "EcoGraph", "Minus            ", &value));
    EXPECT_EQ(value, -7);

    char small[3];
    EXPECT_EQ(IniFormatInteger(small, sizeof small, -70), 0);
    EXPECT_EQ(small[0], '\0');
    char buffer[12];
    EXPECT_EQ(IniFormatInteger(buffer, sizeof buffer, INT32_MIN), 11);
    EXPECT_STREQ(buffer, "-2147483648");
}

} // namespace
