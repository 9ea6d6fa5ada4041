// Quillet's start: its translation object with the override files of the
// start-up directory and the language file beside the program, and the
// program itself run from a copy in a temporary folder.
#include "Quillet/QuilletTranslation.h"
#include "support/Process.h"
#include "support/ScopedCodePage.h"
#include "support/TempDir.h"

#include "platform/Files.h"
#include "platform/ResString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace
{

using testing_support::MakeDirs;
using testing_support::NameValueLines;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::ScopedCodePage;
using testing_support::ScopedCurrentDir;
using testing_support::TempDir;
using testing_support::WriteFile;

class ScopedProgramFolder
{
public:
    explicit ScopedProgramFolder(const std::string& folder) { SetProgramFolder(folder + "/"); }
    ~ScopedProgramFolder() { SetProgramFolder(""); }
};

// Override files where Quillet starts, and one beside the program that must
// not count; the language file with the default settings.
void WriteBothFiles(const TempDir& program, const TempDir& start)
{
    WriteFile(start / "ondrel_Tessivar.ini",
              "[Month]\r\nJan=Januar\r\nFeb=Override\r\n[EcoGraph]\r\nRefundmentUnit_int=250\r\n");
    WriteFile(start / "ondrel_resourcestring.ini", "[Consts]\r\nSMsgDlgCancel=Abbrechen\r\n");
    WriteFile(program / "ondrel_Tessivar.ini", "[Month]\r\nMar=Wrong folder\r\n");
    MakeDirs(program / "Lang");
    WriteFile(
        program / "Lang/default.ini",
        "[Month]\r\nFeb=Februar\r\n[Quantity]\r\nUnit=Einheit\r\n[Consts]\r\nSMsgDlgOK=Gut\r\n");
}

TEST(QuilletTranslationTest, OverrideFilesThenTheLanguageFile)
{
    ScopedCodePage utf8(TCodePage::Utf8);
    TempDir program;
    TempDir start;
    WriteBothFiles(program, start);
    ScopedProgramFolder folder(program.Path());
    ScopedCurrentDir current(start.Path());

    auto t = std::make_unique<Translation::TTransString>();
    const Ondrel_TessivarIni& ini = *t->GetIni();
    EXPECT_EQ(&ini, &t->Ini);
    EXPECT_EQ(ini.Month.Jan, "Januar");  // the override file alone
    EXPECT_EQ(ini.Month.Feb, "Februar"); // both: the language file wins
    EXPECT_EQ(ini.Month.Mar, "March");   // neither
    EXPECT_EQ(ini.Quantity.Unit, "Einheit");
    EXPECT_EQ(ini.Unit.Unit, "Unit");
    EXPECT_EQ(ini.EcoGraph.RefundmentUnit_int, 250);
    EXPECT_EQ(ini.LoadedFileName, program / "Lang/default.ini");
    EXPECT_EQ(t->ResourceIni.LoadedFileName, program / "Lang/default.ini");
    EXPECT_EQ(LoadResString(&Consts::SMsgDlgOK), "Gut");
    EXPECT_EQ(LoadResString(&Consts::SMsgDlgCancel), "Abbrechen");

    // The class library's messages do not outlive the object's texts.
    t.reset();
    EXPECT_EQ(LoadResString(&Consts::SMsgDlgOK), BuiltInResString(&Consts::SMsgDlgOK));
    EXPECT_EQ(LoadResString(&Consts::SMsgDlgCancel), BuiltInResString(&Consts::SMsgDlgCancel));
}

TEST(QuilletTranslationTest, FolderInPlaceOfTheLanguageFile)
{
    ScopedCodePage utf8(TCodePage::Utf8);
    TempDir program;
    TempDir start;
    WriteFile(start / "ondrel_Tessivar.ini", "[Month]\r\nJan=Januar\r\n");
    MakeDirs(program / "Lang/default.ini");
    ScopedProgramFolder folder(program.Path());
    ScopedCurrentDir current(start.Path());

    Translation::TTransString t;
    EXPECT_EQ(t.Ini.Month.Jan, "Januar");
    EXPECT_EQ(t.Ini.Month.Feb, "Feburary");
    EXPECT_EQ(t.Ini.EcoGraph.RefundmentUnit_int, 1000);
    EXPECT_EQ(t.Ini.LoadedFileName, program / "Lang/default.ini");
    EXPECT_EQ(LoadResString(&Consts::SMsgDlgOK), "OK");
}

// Everything under a folder by path: kind, size, modification time and the
// bytes of the small files (the copied program is known by its size and time).
using TSnapshot =
    std::map<std::string, std::tuple<bool, std::uintmax_t, std::int64_t, std::string>>;

TSnapshot Snapshot(const std::string& root)
{
    TSnapshot snapshot;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    {
        const bool folder = entry.is_directory();
        const std::uintmax_t size = folder ? 0 : entry.file_size();
        const auto time = std::filesystem::last_write_time(entry.path()).time_since_epoch().count();
        snapshot[entry.path().string()] = {
            folder, size, static_cast<std::int64_t>(time),
            folder || size > 65536 ? "" : ReadFile(entry.path().string())};
    }
    return snapshot;
}

TEST(QuilletProgramTest, EndsAtOnceShowingAndChangingNothing)
{
    struct TCase
    {
        const char* Name;
        const char* Locale;
        std::function<void(const TempDir& program, const TempDir& start)> Setup;
    };
    const TCase cases[] = {
        {"no files", "C.UTF-8", [](const TempDir&, const TempDir&) {}},
        {"both files", "ja_JP.UTF-8", WriteBothFiles},
        {"a folder where the language file should be", "de_DE.UTF-8",
         [](const TempDir& program, const TempDir& start)
         {
             WriteFile(start / "ondrel_Tessivar.ini", "[Month]\r\nJan=Januar\r\n");
             WriteFile(program / "setting.ini", "[Language]\r\nDirectory=Lang\r\nFile=de.ini\r\n");
             MakeDirs(program / "Lang/de.ini");
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TempDir program;
        TempDir start;
        std::filesystem::copy_file(QUILLET, program / "quillet");
        c.Setup(program, start);
        const TSnapshot programBefore = Snapshot(program.Path());
        const TSnapshot startBefore = Snapshot(start.Path());

        const auto run = RunProgram(program / "quillet", start.Path(), c.Locale);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "");
        EXPECT_EQ(Snapshot(program.Path()), programBefore);
        EXPECT_EQ(Snapshot(start.Path()), startBefore);
    }
}

TEST(QuilletProgramTest, GlobalIsLoadedBeforeTheEntryPoint)
{
    // Quillet's own global in a program that prints what it read.
    TempDir program;
    TempDir start;
    std::filesystem::copy_file(QUILLET_PROBE, program / "quillet");
    WriteBothFiles(program, start);

    const auto run = RunProgram(program / "quillet", start.Path());
    ASSERT_EQ(run.Status, 0);
    auto values = NameValueLines(run.Out);
    const std::string language =
        std::filesystem::canonical(program.Path()).string() + "/Lang/default.ini";
    EXPECT_EQ(values["FilePath"], language);
    EXPECT_EQ(values["Ini.LoadedFileName"], language);
    EXPECT_EQ(values["ResourceIni.LoadedFileName"], language);
    EXPECT_EQ(values["Month.Jan"], "Januar");
    EXPECT_EQ(values["Month.Feb"], "Februar");
    EXPECT_EQ(values["Month.Mar"], "March");
    EXPECT_EQ(values["EcoGraph.RefundmentUnit_int"], "250");
    EXPECT_EQ(values["SMsgDlgOK"], "Gut");
    EXPECT_EQ(values["SMsgDlgCancel"], "Abbrechen");

    // No file at all: every text built in.
    TempDir bare;
    std::filesystem::copy_file(QUILLET_PROBE, bare / "quillet");
    values = NameValueLines(RunProgram(bare / "quillet", bare.Path()).Out);
    EXPECT_EQ(values["Ini.LoadedFileName"],
              std::filesystem::canonical(bare.Path()).string() + "/Lang/default.ini");
    EXPECT_EQ(values["Month.Jan"], "January");
    EXPECT_EQ(values["EcoGraph.RefundmentUnit_int"], "1000");
    EXPECT_EQ(values["SMsgDlgOK"], "OK");
}

// A UTF-8 byte-order mark before [Month], under either code page, hides no
// month: the language file and the override file both have it.
TEST(QuilletProgramTest, AByteOrderMarkBeforeTheFirstSectionIsSkipped)
{
    for (const char* locale : {"C.UTF-8", "ja_JP.UTF-8"})
    {
        SCOPED_TRACE(locale);
        TempDir program;
        TempDir start;
        std::filesystem::copy_file(QUILLET_PROBE, program / "quillet");
        const std::string bom = "\xEF\xBB\xBF";
        WriteFile(start / "ondrel_Tessivar.ini", bom + "[Month]\r\nMar=Maerz\r\n");
        MakeDirs(program / "Lang");
        WriteFile(program / "Lang/default.ini", bom + "[Month]\r\nJan=Januar\r\n");

        const auto run = RunProgram(program / "quillet", start.Path(), locale);
        ASSERT_EQ(run.Status, 0);
        auto values = NameValueLines(run.Out);
        EXPECT_EQ(values["Month.Jan"], "Januar");
        EXPECT_EQ(values["Month.Mar"], "Maerz");
        EXPECT_EQ(values["Month.Feb"], "Feburary");
    }
}

} // namespace
