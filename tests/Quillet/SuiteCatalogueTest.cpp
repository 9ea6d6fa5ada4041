// The suite catalogue with the library's entry routines: its built-in texts,
// what the lines of a file reach, and a file read and written back whole.
#include "Quillet/SuiteTable.h"
#include "support/ScopedCodePage.h"
#include "support/TempDir.h"

#include "Ondrel_TessivarIni.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace
{

using testing_support::ReadFile;
using testing_support::ReadSuiteTable;
using testing_support::ScopedCodePage;
using testing_support::ScopedCurrentDir;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(SuiteCatalogueTest, BuiltInTextsInCp932)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    TempDir start;
    ScopedCurrentDir current(start.Path());
    Ondrel_TessivarIni c("");
    EXPECT_EQ(c.LoadedFileName, "./ondrel_Tessivar.ini");

    // A trail byte 0x5C, the square-metre sign of the NEC row, tabs, and a
    // text ending in the two characters backslash and n.
    EXPECT_EQ(c.Undo.Display, "\x95\x5C\x8E\xA6");
    EXPECT_EQ(c.Snap.Area, "\x96\xCA\x90\xCF\x81\x46#0.00 [\x87\x75]");
    EXPECT_EQ(c.Message.msg_Warning, "Warning\t\t");
    EXPECT_EQ(c.Message.msg_Error, "Error\t\t");
    EXPECT_EQ(c.Message.BrisvaneWork, "TBrisvane\x82\xAA\x8B\x4E\x93\xAE\x92\x86\\n");
    EXPECT_EQ(c.Fusezu.Size, "\x81\x79 \x90\xA1 \x96\x40 \x81\x7A");
    EXPECT_EQ(c.IV_string_kosei.Seri, "\x95\xC0\x97\xF1\x90\x94"); // 並列数
    EXPECT_EQ(c.IV_string_kosei.Para, "\x92\xBC\x97\xF1\x90\x94"); // 直列数
    EXPECT_EQ(c.SkylineCalc.RightAngle.size(), 198u);
}

TEST(SuiteCatalogueTest, BuiltInTextsWithNoFiles)
{
    ScopedCodePage utf8(TCodePage::Utf8);
    TempDir start;
    ScopedCurrentDir current(start.Path());
    Ondrel_TessivarIni c("");
    EXPECT_EQ(c.EcoGraph.RefundmentUnit_int, 1000);
    EXPECT_EQ(c.Quantity.Unit, "Unit");
    EXPECT_EQ(c.Unit.Currency, "[$]");
    EXPECT_EQ(c.Month.Feb, "Feburary");
    EXPECT_EQ(c.Quantity.A, "Ampare");
    EXPECT_EQ(c.ModuleDB.Height, "Heghit");
    EXPECT_EQ(c.Common.YearMonDay_d_d_d, "%4d/%2d/%2d/");
    EXPECT_EQ(c.Common.HP, "https://www.example.com/");
    EXPECT_EQ(c.Common.MonDayHourMinCalculatingStep_d_d_d_d, "%2d/%2d %02d:%02d...\\nContinue?");
    EXPECT_EQ(c.Message.IncorrectTreeFile, "樹木ファイルの\"%s\"の値が不正です");
    EXPECT_EQ(c.Kage_Handan_frm.Irrad_Reduction1, "");
    EXPECT_EQ(c.Kage_Handan_frm.Shadow_Effect1, "");
    EXPECT_EQ(c.Module.Color, "");
    EXPECT_EQ(c.Message.msg_NE2, "");
    EXPECT_EQ(c.SunEyeImportDialog.Caption, "Tessivar");
    EXPECT_EQ(c.Meteo.areaMON11, "MONSOLA11");
    EXPECT_EQ(c.IV_string_kosei.Seri, "並列数");
    EXPECT_EQ(c.IV_string_kosei.Para, "直列数");
}

TEST(SuiteCatalogueTest, LinesOfAFileReachTheirOwnEntriesOnly)
{
    ScopedCodePage utf8(TCodePage::Utf8);
    TempDir start;
    ScopedCurrentDir current(start.Path());
    const std::string value300(300, 'x');
    WriteFile(start / "lang.ini",
              "[MONTH]\r\n jan = Januar \r\nFeb=\r\n"
              "[Quantity]\r\nUnit=Einheit\r\nThermodynamicTemperature=Thermodynamische\r\n"
              "[Common]\r\nModule=Modul\r\n"
              "[KAGE]\r\nLocateForm=Platzierung\r\n"
              "[Kage_Print]\r\nKage_Kiseki=Spur %d\r\n"
              "[ChName]\r\ntpv_abbr=wrong key\r\ntpb_abbr=PV-T\r\n"
              "[InstantaneousChName]\r\ncnisha_abbr=wrong key\r\n"
              "[ModuleDB]\r\nAllOfSelectedMaker=wrong key\r\n"
              "[Message]\r\nmsg_Warning=Warnung\r\nCheck=Zeile\\nweg?\r\nError=" +
                  value300 +
                  "\r\n"
                  "[Kage_Handan_frm]\r\nShadow_Effect1=Wirkung\r\n"
                  "[Watt]\r\nMonthlyTransition=Monatlich\r\n"
                  "[Graph]\r\nRefundmentUnit_int=7\r\n"
                  "[EcoGraph]\r\nrefundmentunit_int=500\r\n");
    Ondrel_TessivarIni c("");
    EXPECT_TRUE(c.Load("lang.ini"));
    EXPECT_EQ(c.LoadedFileName, "lang.ini");

    EXPECT_EQ(c.Month.Jan, "Januar");
    EXPECT_EQ(c.Mon.Jan, "Jan");
    EXPECT_EQ(c.Month.Feb, "");
    EXPECT_EQ(c.Month.Mar, "March");
    EXPECT_EQ(c.Quantity.Unit, "Einheit");
    EXPECT_EQ(c.Unit.Unit, "Unit");
    EXPECT_EQ(c.ChUnit.Unit, "Unit");
    EXPECT_EQ(c.Quantity.ThermodynamicTemperature, "Thermodynamische");
    EXPECT_EQ(c.Unit.ThermodynamicTemperature, "[K]");
    EXPECT_EQ(c.Common.Module, "Modul");
    EXPECT_EQ(c.Quantity.Module, "sheets");
    EXPECT_EQ(c.Unit.Module, "[sheets]");
    EXPECT_EQ(c.kage.LocateForm, "Platzierung");
    EXPECT_EQ(c.Kage_Print.Kage_Kiseki, "Spur %d");
    EXPECT_EQ(c.Kage_Kiseki.Shadow_Locus, "Shadow Locus");
    EXPECT_EQ(c.ChName.tpb_abbr, "PV-T");
    EXPECT_EQ(c.ChName.cnisha_abbr, "Direct Irr");
    EXPECT_EQ(c.InstantaneousChName.cnish_abbr, "Direct Irr");
    EXPECT_EQ(c.ModuleDB.AllOfSelecetedMaker, "選択したメーカーの全てのモジュール");
    EXPECT_EQ(c.Message.msg_Warning, "Warnung");
    EXPECT_EQ(c.Message.Check, "Zeile\\nweg?");
    EXPECT_EQ(c.Message.Error, value300.substr(0, 255));
    EXPECT_EQ(c.Kage_Handan_frm.Shadow_Effect1, "Wirkung");
    EXPECT_EQ(c.Kage_Handan_frm.Irrad_Reduction1, "");
    EXPECT_EQ(c.Watt.MonthlyTransition, "Monatlich");
    EXPECT_EQ(c.Watt_Date_frm.MonthlyTransition, "Monthly Transition");
    EXPECT_EQ(c.EcoGraph.RefundmentUnit_int, 500);

    // A second file without the integer keeps what the first one gave.
    WriteFile(start / "second.ini", "[EcoGraph]\r\nYears=Jahre\r\n[Month]\r\nJan=Jan.\r\n");
    EXPECT_TRUE(c.Load("second.ini"));
    EXPECT_EQ(c.EcoGraph.RefundmentUnit_int, 500);
    EXPECT_EQ(c.EcoGraph.Years, "Jahre");
    EXPECT_EQ(c.Month.Jan, "Jan.");
    EXPECT_EQ(c.Quantity.Unit, "Einheit");
}

TEST(SuiteCatalogueTest, MissingFilesAndFoldersChangeNothing)
{
    ScopedCodePage utf8(TCodePage::Utf8);
    TempDir start;
    ScopedCurrentDir current(start.Path());
    testing_support::MakeDirs(start / "folder.ini");
    Ondrel_TessivarIni c("");
    c.Month.Jan = "earlier";
    EXPECT_FALSE(c.Load("missing.ini"));
    EXPECT_EQ(c.LoadedFileName, "missing.ini");
    EXPECT_TRUE(c.Load("folder.ini"));
    EXPECT_EQ(c.LoadedFileName, "folder.ini");
    EXPECT_FALSE(c.Load("*.ini"));
    EXPECT_TRUE(c.ReadWrite("missing.ini", 1));
    EXPECT_EQ(c.Month.Jan, "earlier");
    EXPECT_EQ(c.Month.Feb, "Feburary");
    EXPECT_EQ(c.EcoGraph.RefundmentUnit_int, 1000);
    EXPECT_FALSE(testing_support::Exists(start / "missing.ini"));
}

TEST(SuiteCatalogueTest, FileReadAndWrittenBackIsTheSameFile)
{
    // Every key of the table with a value of its own (a trail byte 0x5C in
    // each): a member read under one key and written under another shows.
    ScopedCodePage cp932(TCodePage::Cp932);
    // Every write is made durable; in a folder in memory 978 of them are quick.
    std::optional<ScopedEnv> inMemory;
    if (std::filesystem::is_directory("/dev/shm"))
        inMemory.emplace("TMPDIR", "/dev/shm");
    TempDir start;
    ScopedCurrentDir current(start.Path());
    std::string file;
    std::string section;
    std::map<std::string, std::string> values;
    for (const auto& row : ReadSuiteTable())
    {
        if (row.Section != section)
        {
            section = row.Section;
            file += "[" + section + "]\r\n";
        }
        const std::string value = row.Integer ? "-7" : std::to_string(values.size()) + " \x95\x5C";
        values[row.Section + "." + row.Key] = value;
        file += row.Key + "=" + value + "\r\n";
    }
    WriteFile(start / "in.ini", file);

    Ondrel_TessivarIni c("");
    EXPECT_TRUE(c.Load("in.ini"));
    EXPECT_EQ(c.EcoGraph.RefundmentUnit_int, -7);
    EXPECT_EQ(c.Meteo.Add, values["Meteo.Add"]);
    EXPECT_EQ(c.Undo.Add, values["Undo.Add"]);
    EXPECT_TRUE(c.ReadWrite("out.ini", 0));
    EXPECT_EQ(ReadFile(start / "out.ini"), file);
}

} // namespace
