#include "platform/Files.h"
#include "platform/Paths.h"

#include "support/ScopedCodePage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::ScopedCodePage;

namespace
{

const std::string kHyou = "\x95\x5C"; // 表
const std::string kSo = "\x83\x5C";   // ソ

} // namespace

TEST(NativePath, SeparatorsBecomeSlashesButTrailBytesStay)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    struct Case
    {
        std::string composed;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"C:\\Meteo\\\\Hourly\\1.CSV", "C:/Meteo//Hourly/1.CSV"},
        {"/home/u\\" + kHyou + "\\" + kSo + "\\x", "/home/u/表/ソ/x"},
        {kSo, "ソ"},
        {"Lang/default.ini", "Lang/default.ini"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        const auto path = NativePath(c.composed);
        ASSERT_TRUE(path.has_value()) << c.expected;
        EXPECT_EQ(path->Bytes(), c.expected);
    }
    EXPECT_EQ(WithSlashes("a\\" + kHyou + "\\"), "a/" + kHyou + "/");
}

TEST(NativePath, GivenPathOnlyConverts)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    const auto given = GivenPath("/tmp/a\\b" + kHyou);
    ASSERT_TRUE(given.has_value());
    EXPECT_EQ(given->Bytes(), "/tmp/a\\b表");
    const auto back = FromFsPath("/tmp/a\\b表");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, "/tmp/a\\b" + kHyou);
}

TEST(NativePath, RefusesWhatDoesNotConvertOrHoldsNul)
{
    {
        ScopedCodePage cp932(TCodePage::Cp932);
        EXPECT_FALSE(NativePath("/tmp/x\x95").has_value());
        EXPECT_FALSE(GivenPath("/tmp/\x80").has_value());
        EXPECT_FALSE(FromFsPath("/tmp/€").has_value());
        EXPECT_FALSE(FromFsPath("/tmp/¥").has_value());
    }
    ScopedCodePage utf8(TCodePage::Utf8);
    const std::string withNul("/tmp/a\0b", 8);
    EXPECT_FALSE(NativePath(withNul).has_value());
    EXPECT_FALSE(GivenPath(withNul).has_value());
}

TEST(ExtractFilePath, SplitsAtTheLastSeparatorByCharacters)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    struct Case
    {
        std::string name;
        std::string path;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"/opt/app/Brisvane", "/opt/app/", "Brisvane"},
        {"Lang\\default.ini", "Lang\\", "default.ini"},
        {"a/b\\c", "a/b\\", "c"},
        {"dir\\" + kHyou, "dir\\", kHyou}, // the trail "\" of 表 is no separator
        {kSo + "dir\\" + kSo, kSo + "dir\\", kSo},
        {kSo, "", kSo},
        {"plain", "", "plain"},
        {"folder/", "folder/", ""},
        {"", "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << testing::PrintToString(c.name);
        EXPECT_EQ(ExtractFileName(c.name), c.file) << testing::PrintToString(c.name);
    }
}

TEST(ExpandFileName, PutsRelativeNamesBehindTheCurrentDirectory)
{
    testing_support::TempDir dir;
    testing_support::ScopedCurrentDir cd(dir.Path());
    EXPECT_EQ(GetCurrentDir(), dir.Path());
    EXPECT_EQ(ExpandFileName("Lang/x.ini"), dir.Path() + "/Lang/x.ini");
    EXPECT_EQ(ExpandFileName("/abs/x.ini"), "/abs/x.ini");
    EXPECT_EQ(ExpandFileName(""), "");
    {
        testing_support::ScopedCurrentDir root("/");
        EXPECT_EQ(GetCurrentDir(), "/");
        EXPECT_EQ(ExpandFileName("x"), "/x");
    }
}

TEST(CurrentDir, SetAndGetInTheCodePage)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    testing_support::TempDir dir;
    testing_support::MakeDirs(dir / "表");
    testing_support::ScopedCurrentDir keep(dir.Path());
    ASSERT_TRUE(SetCurrentDir(*NativePath(dir.Path() + "\\" + kHyou)));
    EXPECT_EQ(GetCurrentDir(), dir.Path() + "/" + kHyou);
    EXPECT_FALSE(SetCurrentDir(*NativePath(dir.Path() + "/missing")));
    EXPECT_FALSE(SetCurrentDir(FsPath()));

    // A folder whose name has no CP932 form cannot be named.
    testing_support::MakeDirs(dir / "€");
    ASSERT_TRUE(SetCurrentDir(FsPath(dir / "€")));
    EXPECT_EQ(GetCurrentDir(), "");
}
