#include "platform/IniFiles.h"

#include "platform/SysUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

using testing_support::Exists;
using testing_support::MakeDirs;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace
{

TEST(MemIniFile, ReadsLikeTheProfileButKeepsQuotes)
{
    TempDir dir;
    WriteFile(dir / "setting.ini", "[Language]\r\n"
                                   " directory = \"Lang/\" \r\n"
                                   "File=\r\n"
                                   "Count=42\r\n"
                                   "Bad=4x\r\n"
                                   "[localization]\n"
                                   "Locale=JPN\n");
    const TMemIniFile ini(dir / "setting.ini");
    EXPECT_FALSE(ini.ReadFailed());
    EXPECT_EQ(ini.FileName(), dir / "setting.ini");
    EXPECT_EQ(ini.ReadString("Language", "Directory", "Lang/"), "\"Lang/\"");
    EXPECT_EQ(ini.ReadString("Language", "File", "default.ini"), "");
    EXPECT_EQ(ini.ReadString("Localization", "Locale", "USA"), "JPN");
    EXPECT_EQ(ini.ReadString("Localization", "Missing", "USA"), "USA");
    EXPECT_EQ(ini.ReadInteger("Language", "Count", 7), 42);
    EXPECT_EQ(ini.ReadInteger("Language", "Bad", 7), 7);
    EXPECT_EQ(ini.ReadInteger("Language", "Missing", 7), 7);
    EXPECT_TRUE(ini.SectionExists("LANGUAGE"));
    EXPECT_FALSE(ini.SectionExists("Lang"));
    EXPECT_TRUE(ini.ValueExists("language", "FILE"));
    EXPECT_FALSE(ini.ValueExists("language", "Locale"));
}

TEST(MemIniFile, MissingFileReadsEmptyAndIsCreatedOnUpdate)
{
    TempDir dir;
    TMemIniFile ini(dir / "new.ini");
    EXPECT_FALSE(ini.ReadFailed());
    EXPECT_EQ(ini.ReadString("TFormMain", "FormMain", "design"), "design");
    ini.WriteString("TFormMain", "FormMain", "Import\r\nweather");
    EXPECT_EQ(ini.ReadString("TFormMain", "FormMain", ""), "Import\\nweather");
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(dir / "new.ini"), "[TFormMain]\r\nFormMain=Import\\nweather\r\n");
}

TEST(MemIniFile, UpdateKeepsOtherSectionsAndLines)
{
    TempDir dir;
    const std::string before = "[Consts]\nSOpenFileTitle=Open\n; note\n"
                               "[TFormMain]\nFormMain=Old\nLabelSite_Hint=hint\n\n"
                               "[TFormOther]\nx=1\n";
    WriteFile(dir / "lang.ini", before);
    TMemIniFile ini(dir / "lang.ini");
    ini.WriteString("TFormMain", "FormMain", "New");
    ini.WriteString("TFormMain", "ButtonBrowse", "...");
    ini.UpdateFile();
    EXPECT_EQ(ReadFile(dir / "lang.ini"), "[Consts]\nSOpenFileTitle=Open\n; note\n"
                                          "[TFormMain]\nFormMain=New\nLabelSite_Hint=hint\n"
                                          "ButtonBrowse=...\n\n"
                                          "[TFormOther]\nx=1\n");
}

TEST(MemIniFile, UnreadableFileIsKeptWhole)
{
    TempDir dir;
    MakeDirs(dir / "folder.ini");
    TMemIniFile folder(dir / "folder.ini");
    EXPECT_TRUE(folder.ReadFailed());
    folder.WriteString("S", "K", "v");
    EXPECT_THROW(folder.UpdateFile(), EFCreateError);
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.ini"));

    const std::string big = dir / "big.ini";
    WriteFile(big, "[S]\nK=v\n");
    ASSERT_EQ(truncate(big.c_str(), (off_t{64} << 20) + 1), 0);
    TMemIniFile oversize(big);
    EXPECT_TRUE(oversize.ReadFailed());
    EXPECT_EQ(oversize.ReadString("S", "K", "d"), "d");
    EXPECT_THROW(oversize.UpdateFile(), EFCreateError);
    EXPECT_EQ(std::filesystem::file_size(big), (std::uintmax_t{64} << 20) + 1);
}

TEST(MemIniFile, UpdateIntoMissingFolderRaises)
{
    TempDir dir;
    TMemIniFile ini(dir / "missing/lang.ini");
    EXPECT_FALSE(ini.ReadFailed());
    ini.WriteString("S", "K", "v");
    EXPECT_THROW(ini.UpdateFile(), EFCreateError);
    EXPECT_FALSE(Exists(dir / "missing"));
}

} // namespace
