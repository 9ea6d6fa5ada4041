#include "FormFixture.h"

#include "Localization/Componentstring.h"
#include "MeteoData/TestFiles.h"
#include "support/FakeTextMeasurer.h"
#include "support/FaultyFileIo.h"
#include "support/OrdinaryUser.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include <string>

namespace
{

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(ComponentFiles, ReadingAMissingFileAnswersNoAndChangesNothing)
{
    TempDir dir;
    testing_support::FakeTextMeasurer measurer;
    TFormMainFixture form;
    EXPECT_FALSE(TransComponentFile(dir / "missing.ini", "TFormMain", &form, tfRead));
    EXPECT_FALSE(LoadComponentFile(dir / "missing.ini", "TFormMain", &form));
    EXPECT_FALSE(LoadFormFile(dir / "missing.ini", "TFormMain", &form));
    testing_support::MakeDirs(dir / "folder.ini");
    EXPECT_FALSE(LoadComponentFile(dir / "folder.ini", "TFormMain", &form));
    EXPECT_EQ(form.Caption(), "Brisvane");
    EXPECT_EQ(form.LabelSite()->Caption(), "Site");

    // With a look bit the walk goes on over an empty file.
    EXPECT_TRUE(TransComponentFile(dir / "missing.ini", "TFormMain", &form, tfRead | tfGrowWidth));
    EXPECT_EQ(form.LabelSite()->Caption(), "Site");
    EXPECT_EQ(form.LabelSite()->ClientWidth(), 40);
    EXPECT_FALSE(Exists(dir / "missing.ini"));
}

TEST(ComponentFiles, LoadingReadsTheSectionAndAMissingSectionKeepsTheTexts)
{
    TempDir dir;
    WriteFile(dir / "lang.ini", "[TFormMain]\r\n"
                                "FormMain=Import of weather data\r\n"
                                "LabelSite=Site\\nname\r\n"
                                "LabelSite_Hint=Where\\nit is\r\n");
    TFormMainFixture form;
    EXPECT_TRUE(LoadComponentFile(dir / "lang.ini", "TFormMain", &form));
    EXPECT_EQ(form.Caption(), "Import of weather data");
    EXPECT_EQ(form.LabelSite()->Caption(), "Site\r\nname");
    EXPECT_EQ(form.LabelSite()->Hint(), "Where\\nit is");

    TFormMainFixture other;
    EXPECT_TRUE(LoadComponentFile(dir / "lang.ini", "TOther", &other));
    EXPECT_EQ(other.Caption(), "Brisvane");
}

TEST(ComponentFiles, WritingKeepsOtherSectionsAndComments)
{
    TempDir dir;
    const std::string before = "; texts of the suite\r\n"
                               "[Message]\r\n"
                               "Success=Done\r\n"
                               "[TFormMain]\r\n"
                               "; the window\r\n"
                               "ButtonBrowse=old\r\n";
    WriteFile(dir / "lang.ini", before);
    TFormMainFixture form;
    form.LabelSite()->SetHint("line\r\nbreak");
    ASSERT_TRUE(TransComponentFile(dir / "lang.ini", "TFormMain", &form, tfWrite));

    const std::string after = ReadFile(dir / "lang.ini");
    EXPECT_EQ(after.rfind("; texts of the suite\r\n[Message]\r\nSuccess=Done\r\n[TFormMain]\r\n"
                          "; the window\r\nButtonBrowse=Brows\r\n",
                          0),
              0u)
        << after;
    EXPECT_NE(after.find("\r\nFormMain=Brisvane\r\n"), std::string::npos);
    EXPECT_NE(after.find("\r\nEditLatitude_Hint=\r\n"), std::string::npos);
    // A raw text's line break is written as the two characters too.
    EXPECT_NE(after.find("\r\nLabelSite_Hint=line\\nbreak\r\n"), std::string::npos);
    EXPECT_EQ(after.find("EditLatitude="), std::string::npos);

    // Read and write together fill in every missing key.
    TFormMainFixture again;
    again.LabelSite()->SetCaption("changed");
    ASSERT_TRUE(TransComponentFile(dir / "lang.ini", "TFormMain", &again, tfRead | tfWrite));
    EXPECT_EQ(again.LabelSite()->Caption(), "Site");
    EXPECT_EQ(again.LabelSite()->Hint(), "line\\nbreak");
}

TEST(ComponentFiles, WritingIntoAMissingFolderFailsUnlessTheSaveRoutineCreatesIt)
{
    TempDir dir;
    TFormMainFixture form;
    const std::string file = dir / "Lang/deeper/default.ini";
    EXPECT_FALSE(TransComponentFile(file, "TFormMain", &form, tfWrite));
    EXPECT_FALSE(TransFormFile(file, "TFormMain", &form, tfWrite));
    EXPECT_FALSE(Exists(dir / "Lang"));

    EXPECT_TRUE(SaveComponentFile(file, "TFormMain", &form));
    EXPECT_NE(ReadFile(file).find("ButtonImportExecute=Import"), std::string::npos);

    const std::string formFile = dir / "Other/form.ini";
    EXPECT_TRUE(SaveFormFile(formFile, "TFormMain", &form));
    EXPECT_EQ(ReadFile(formFile), "[TFormMain]\r\nFormMain=Brisvane\r\nFormMain_Hint=\r\n");

    // A folder chain through a file cannot be made.
    WriteFile(dir / "plain", "");
    EXPECT_FALSE(SaveComponentFile(dir / "plain/sub/default.ini", "TFormMain", &form));
    EXPECT_FALSE(SaveFormFile(dir / "plain/sub/default.ini", "TFormMain", &form));
}

TEST(ComponentFiles, AFileThatExistsButCannotBeReadIsNeverWritten)
{
    TempDir dir;
    const std::string fifo = dir / "lang.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    TFormMainFixture form;
    EXPECT_FALSE(TransComponentFile(fifo, "TFormMain", &form, tfWrite));
    EXPECT_FALSE(TransFormFile(fifo, "TFormMain", &form, tfRead | tfWrite));
    struct stat st;
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(ComponentFiles, SavingHonoursTheLanguageFile)
{
    TempDir dir;
    TFormMainFixture form;

    // A link to the language file: its target takes the texts, the link stays.
    testing_support::MakeDirs(dir / "shared");
    WriteFile(dir / "shared/japanese.ini", "[Other]\r\nKey=kept\r\n");
    std::filesystem::create_symlink("shared/japanese.ini", dir / "default.ini");
    ASSERT_TRUE(SaveComponentFile(dir / "default.ini", "TFormMain", &form));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "default.ini"));
    const std::string written = ReadFile(dir / "shared/japanese.ini");
    EXPECT_TRUE(written.starts_with("[Other]\r\nKey=kept\r\n")) << written;
    EXPECT_NE(written.find("ButtonImportExecute=Import"), std::string::npos);

    // A read-only language file is refused; as an ordinary user, since root
    // may write it.
    const std::string readOnly = dir / "readonly.ini";
    WriteFile(readOnly, "[TFormMain]\r\n");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    testing_support::GiveToOrdinaryUser(dir.Path());
    EXPECT_FALSE(testing_support::RunAsOrdinaryUser(
        [&] { return SaveComponentFile(readOnly, "TFormMain", &form); }));
    EXPECT_EQ(ReadFile(readOnly), "[TFormMain]\r\n");
}

// A save that fails at any step of replacing the file leaves it as it was.
TEST(ComponentFiles, AFailedSaveLeavesTheFileAsItWas)
{
    TempDir dir;
    TFormMainFixture form;
    const std::string file = dir / "default.ini";
    for (const auto& fault : testing_support::ReplaceFaults(dir.Path() + "/", "default.ini"))
    {
        SCOPED_TRACE(fault.What);
        WriteFile(file, "[Other]\r\nKey=kept\r\n");
        const auto before = meteo_test::Snapshot(dir.Path());
        testing_support::TFaultyFileIo io;
        fault.Arm(io);
        {
            TFileIoScope scope(io);
            EXPECT_FALSE(SaveComponentFile(file, "TFormMain", &form));
        }
        EXPECT_EQ(meteo_test::Snapshot(dir.Path()), before);
    }
}

TEST(FormFiles, OnlyTheCaptionAndHintUnderTheClassName)
{
    TempDir dir;
    WriteFile(dir / "lang.ini", "[TFormMain]\n"
                                "FormMain=By class\\nname\n"
                                "FormMain_Hint=class hint\n"
                                "MainWindow=By name\n"
                                "MainWindow_Hint=name hint\n"
                                "LabelSite=never\n");
    // Named otherwise than its class: the two routines use different keys.
    TFormMainFixture form("MainWindow");
    ASSERT_TRUE(LoadFormFile(dir / "lang.ini", "TFormMain", &form));
    EXPECT_EQ(form.Caption(), "By class\r\nname");
    EXPECT_EQ(form.Hint(), "class hint");
    EXPECT_EQ(form.LabelSite()->Caption(), "Site");

    ASSERT_TRUE(LoadComponentFile(dir / "lang.ini", "TFormMain", &form));
    EXPECT_EQ(form.Caption(), "By name");
    EXPECT_EQ(form.Hint(), "name hint");
    EXPECT_EQ(form.LabelSite()->Caption(), "never");
}

} // namespace
