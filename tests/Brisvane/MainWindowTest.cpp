// Brisvane's main window end to end, without any window: the gestures of a
// user reach the model's entries as the Qt backend hands them over, and the
// readers and writers are the real ones.
#include "Brisvane/MainForm.h"

#include "Brisvane/Program.h"
#include "Localization/Componentstring.h"
#include "MeteoData/FormatTable/MeteoFormat.h"
#include "WindowScenario.h"
#include "componentstring/FormFixture.h"
#include "componentstring/RecordingIni.h"
#include "platform/Files.h"
#include "platform/FolderLock.h"
#include "platform/ResString.h"
#include "support/FaultyFileIo.h"
#include "support/HeadlessDriver.h"
#include "support/HeldFolderLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::THeadlessDriver;
using testing_support::THeadlessWindowSystem;
using testing_support::TScriptedDialogs;
using testing_support::WriteFile;
using window_test::MonthlyFile;

const char* const Success = "インポートに成功しました。";
const char* const Failure =
    "インポートに失敗しました。フォーマット、気象ファイルを確認してください。";

class MainWindow : public ::testing::Test
{
protected:
    void Open()
    {
        scenario.Start();
        form = new TFormMain(nullptr);
        form->Show();
        driver = std::make_unique<THeadlessDriver>(*form);
    }
    void TearDown() override { Free(form); }

    std::string Meteo() const { return scenario.Folders.Meteo(); }
    std::string Monthly(const std::string& name, const std::string& site,
                        const std::string& latitude)
    {
        const std::string path = scenario.WeatherFile(name);
        WriteFile(path, MonthlyFile(site, latitude, "135.77", "50"));
        return path;
    }
    // A monthly file named in the file field and read, a region and a
    // country chosen: Import is ready.
    void ReadyToImport(const std::string& path, const char* country)
    {
        driver->Paste(form->EditImportFile, path);
        driver->Tab();
        driver->Select(form->ComboBoxRegion, 4);
        driver->Type(form->ComboBoxCountry, country);
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const TMessageBoxRequest& box : dialogs.Boxes)
            texts.push_back(box.Text);
        return texts;
    }

    window_test::TScenario scenario;
    TScriptedDialogs dialogs;
    THeadlessWindowSystem windows;
    TFormMain* form = nullptr;
    std::unique_ptr<THeadlessDriver> driver;
};

TEST_F(MainWindow, StartsWithTheMonthlyFormatTheRegionsAndTheCountryList)
{
    scenario.WriteProgramFile("CountryList.dat", "JAPAN,81\r\nFRANCE,0\r\n");
    Open();
    EXPECT_EQ(form->Name(), "FormMain");
    EXPECT_EQ(form->Caption(), "Brisvane");
    EXPECT_EQ(form->ComboBoxImportFormat->Items().Items(),
              (std::vector<AnsiString>{"Meteonorm Meteo Monthly", "SolarGIS TMY Hourly",
                                       "NSRDB Hourly"}));
    EXPECT_EQ(form->ComboBoxImportFormat->Text(), "Meteonorm Meteo Monthly");
    EXPECT_EQ(form->LabelFormatInterval->Caption(), "間隔:月刊");
    EXPECT_EQ(form->OpenDialogImportFile->Filter(), "dat|*.dat;*.txt|*|*");
    EXPECT_EQ(form->ComboBoxRegion->Items().Items(),
              (std::vector<AnsiString>{"北アメリカ", "南アメリカ", "ヨーロッパ", "アフリカ",
                                       "アジア", "オセアニア"}));
    EXPECT_EQ(form->ComboBoxRegion->ItemIndex(), 0);
    EXPECT_EQ(form->ComboBoxCountry->Items().Items(), (std::vector<AnsiString>{"FRANCE", "JAPAN"}));
    EXPECT_EQ(form->ComboBoxCountry->Text(), "");
    EXPECT_EQ(form->EditImportFile->Text(), "");
    EXPECT_EQ(form->EditSite->Text(), "");
    for (TEdit* number : {form->EditLatitude, form->EditLongitude, form->EditAltitude})
    {
        EXPECT_EQ(number->Text(), "0");
        EXPECT_EQ(number->WindowStyle() & ES_RIGHT, ES_RIGHT);
    }
    EXPECT_FALSE(form->ButtonImportExecute->Enabled());
    EXPECT_EQ(driver->Focused(), form->ComboBoxImportFormat);

    // Import follows every change of the seven inputs, and only theirs.
    driver->Type(form->EditSite, "Kyoto");
    driver->Paste(form->EditImportFile, "nowhere.dat");
    EXPECT_FALSE(form->ButtonImportExecute->Enabled());
    driver->Type(form->ComboBoxCountry, "f");
    EXPECT_TRUE(form->ButtonImportExecute->Enabled());
    driver->Paste(form->EditSite, " ");
    EXPECT_TRUE(form->ButtonImportExecute->Enabled());
    driver->Paste(form->EditAltitude, "");
    EXPECT_FALSE(form->ButtonImportExecute->Enabled());
}

TEST_F(MainWindow, WidensButNeverBelow410AndKeepsItsHeight)
{
    Open();
    form->SetBounds(0, 0, 600, 400);
    EXPECT_EQ(form->Height(), 330);
    EXPECT_EQ(form->ClientHeight(), 292);
    EXPECT_EQ(form->EditImportFile->Width(), 381 + 100);
    EXPECT_EQ(form->ComboBoxImportFormat->Width(), 240 + 100);
    EXPECT_EQ(form->LabelFormatInterval->Left(), 395 + 100);
    EXPECT_EQ(form->ButtonBrowse->Left(), 401 + 100);
    EXPECT_EQ(form->ButtonImportExecute->Left(), 401 + 100);
    EXPECT_EQ(form->GroupBoxLocation->Left(), 8);
    EXPECT_EQ(form->StatusBar->Width(), 584);
    form->SetWidth(300);
    EXPECT_EQ(form->Width(), 410);
    EXPECT_EQ(form->ButtonBrowse->Left(), 401 - 90);
}

TEST_F(MainWindow, ATypedFileFillsTheSiteAndEachImportAddsALineToEveryMonthlyFile)
{
    const std::string path = Monthly("kyoto.dat", "Kyoto", "35.01");
    Open();
    driver->Paste(form->EditImportFile, path);
    driver->Tab(); // leaving the field reads the header
    EXPECT_EQ(form->EditSite->Text(), "Kyoto");
    EXPECT_EQ(form->EditLatitude->Text(), "35.01");
    EXPECT_EQ(form->EditLongitude->Text(), "135.77");
    EXPECT_EQ(form->EditAltitude->Text(), "50");
    driver->Select(form->ComboBoxRegion, 4);
    driver->Type(form->ComboBoxCountry, "japan");
    EXPECT_EQ(form->ComboBoxCountry->Text(), "JAPAN");
    ASSERT_TRUE(form->ButtonImportExecute->Enabled());

    ASSERT_TRUE(driver->Click(form->ButtonImportExecute));
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text, Success);
    EXPECT_EQ(dialogs.Boxes[0].Type, mtInformation);
    EXPECT_EQ(dialogs.Boxes[0].Title, LoadResString(&Consts::SMsgDlgInformation));
    EXPECT_EQ(dialogs.Boxes[0].Buttons,
              (std::vector<TMessageBoxButton>{{LoadResString(&Consts::SMsgDlgOK), mrOk}}));
    const std::vector<long> first = scenario.MonthlyLineCounts(Meteo());
    EXPECT_EQ(ReadFile(Meteo() + "/CountryList.dat"), "JAPAN,0\r\n");
    EXPECT_NE(ReadFile(Meteo() + "/Temperature_USER.CSV").find("Kyoto"), std::string::npos);
    // The refill of the list keeps the typed country in the box.
    EXPECT_EQ(form->ComboBoxCountry->Text(), "JAPAN");
    EXPECT_EQ(form->ComboBoxCountry->Items().Items(), (std::vector<AnsiString>{"JAPAN"}));

    // A second click imports the same site again.
    ASSERT_TRUE(driver->Click(form->ButtonImportExecute));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Success, Success}));
    const std::vector<long> second = scenario.MonthlyLineCounts(Meteo());
    for (std::size_t i = 0; i < second.size(); ++i)
    {
        SCOPED_TRACE(window_test::MonthlyFiles()[i]);
        EXPECT_GT(first[i], 0);
        EXPECT_EQ(second[i], first[i] + 1);
    }
}

TEST_F(MainWindow, TheRefillOfTheCountryListAtTheClickReevaluatesImport)
{
    const std::string path = Monthly("kyoto.dat", "Kyoto", "35.01");
    Open();
    ReadyToImport(path, "japan");
    ASSERT_TRUE(form->ButtonImportExecute->Enabled());
    // A list position set by the program is no change: Import stays enabled
    // with the region empty...
    form->ComboBoxRegion->SetItemIndex(-1);
    ASSERT_TRUE(form->ButtonImportExecute->Enabled());

    // ...until the click refills the country list, which is a change.
    ASSERT_TRUE(driver->Click(form->ButtonImportExecute));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Success}));
    EXPECT_EQ(form->ComboBoxCountry->Text(), "JAPAN");
    EXPECT_FALSE(form->ButtonImportExecute->Enabled());
}

// The pointer as the lock is asked for.
class TPointerAtTheLock : public testing_support::TFaultyFileIo
{
public:
    int TryLock(int fd) override
    {
        Seen.push_back(Screen->Cursor());
        return TFaultyFileIo::TryLock(fd);
    }
    std::vector<TCursor> Seen;
};

// While another program holds the database the click waits once, with the
// busy pointer, then shows the failure with the pointer back; neither the
// country list nor the record is written.
TEST_F(MainWindow, AClickWhileAnotherProgramHoldsTheDatabaseWaitsOnceAndWritesNothing)
{
    const std::string path = Monthly("kyoto.dat", "Kyoto", "35.01");
    Open();
    ReadyToImport(path, "japan");
    TPointerAtTheLock io;
    std::vector<TCursor> atBox;
    dialogs.OnBox = [&](const TMessageBoxRequest&) { atBox.push_back(Screen->Cursor()); };
    {
        TFolderLockWaitScope shortWait(std::chrono::milliseconds(20));
        testing_support::THeldFolderLock other(Meteo());
        TFileIoScope scope(io);
        ASSERT_TRUE(driver->Click(form->ButtonImportExecute));
    }
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Failure}));
    EXPECT_EQ(atBox, std::vector<TCursor>{crDefault});
    ASSERT_FALSE(io.Seen.empty());
    EXPECT_EQ(io.Seen, std::vector<TCursor>(io.Seen.size(), crHourGlass));
    EXPECT_EQ(windows.Cursors, (std::vector<TCursor>{crHourGlass, crDefault}));
    EXPECT_FALSE(Exists(Meteo() + "/CountryList.dat"));
    EXPECT_EQ(scenario.MonthlyLineCounts(Meteo()), std::vector<long>(8, 0));
    // The box still offers the typed country, for the next click.
    EXPECT_EQ(form->ComboBoxCountry->Items().Items(), (std::vector<AnsiString>{"JAPAN"}));

    ASSERT_TRUE(driver->Click(form->ButtonImportExecute));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Failure, Success}));
    EXPECT_EQ(ReadFile(Meteo() + "/CountryList.dat"), "JAPAN,0\r\n");
}

TEST_F(MainWindow, AnHourlyFileDroppedOnTheWindowGoesIntoANewHourlyFile)
{
    const std::string path = scenario.WeatherFile("tmy.csv");
    WriteFile(path, reader_test::SolarGisYear(8760));
    Open();
    driver->Select(form->ComboBoxImportFormat, 1);
    EXPECT_EQ(form->LabelFormatInterval->Caption(), "間隔:時刊");
    EXPECT_EQ(form->OpenDialogImportFile->Filter(), "csv|*.csv|*|*");
    driver->Drop({path});
    EXPECT_EQ(form->EditImportFile->Text(), path);
    EXPECT_EQ(form->EditSite->Text(), "Hill Station");
    driver->Select(form->ComboBoxRegion, 2);
    driver->Type(form->ComboBoxCountry, "slovakia");

    ASSERT_TRUE(driver->Click(form->ButtonImportExecute));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Success}));
    EXPECT_EQ(ReadFile(Meteo() + "/Vodiv_USER_Hourly.CSV"),
              "1,3,SLOVAKIA,Hill Station,48.1486,17.1077,140\r\n");
    EXPECT_EQ(window_test::LineCount(Meteo() + "/Hourly/1.CSV"), 8760);
}

TEST_F(MainWindow, TheWrongFormatFailsWithoutTouchingTheDatabaseButKeepsTheCountry)
{
    const std::string path = Monthly("kyoto.dat", "Kyoto", "35.01");
    Open();
    ReadyToImport(path, "chile");
    driver->Select(form->ComboBoxImportFormat, 2);
    EXPECT_EQ(form->EditSite->Text(), "Kyoto"); // not read again

    ASSERT_TRUE(driver->Click(form->ButtonImportExecute));
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text, Failure);
    EXPECT_EQ(dialogs.Boxes[0].Type, mtError);
    EXPECT_EQ(dialogs.Boxes[0].Title, LoadResString(&Consts::SMsgDlgError));
    EXPECT_EQ(scenario.MonthlyLineCounts(Meteo()), std::vector<long>(8, 0));
    EXPECT_FALSE(Exists(Meteo() + "/Vodiv_USER_Hourly.CSV"));
    EXPECT_EQ(ReadFile(Meteo() + "/CountryList.dat"), "CHILE,0\r\n");
}

TEST_F(MainWindow, ALatitudeThatIsNoNumberStopsTheImportBeforeAnythingIsWritten)
{
    const std::string path = Monthly("kyoto.dat", "Kyoto", "35.01");
    Open();
    ReadyToImport(path, "peru");
    driver->Paste(form->EditLatitude, "abc");
    driver->Paste(form->EditLongitude, "xyz"); // not looked at

    ASSERT_TRUE(driver->Click(form->ButtonImportExecute));
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text, "'abc' は浮動小数点数ではありません");
    EXPECT_EQ(dialogs.Boxes[0].Type, mtError);
    EXPECT_FALSE(Exists(Meteo() + "/CountryList.dat"));
    EXPECT_EQ(scenario.MonthlyLineCounts(Meteo()), std::vector<long>(8, 0));
    EXPECT_EQ(form->ComboBoxCountry->Items().Count(), 0);
}

TEST_F(MainWindow, ThreeDroppedFilesLeaveTheLastInTheFieldAndTheLastReadableSite)
{
    const std::string first = Monthly("first.dat", "First", "10");
    const std::string second = Monthly("second.dat", "Second", "20");
    const std::string missing = scenario.WeatherFile("missing.dat");
    Open();
    driver->Drop({first, second, missing});
    EXPECT_EQ(form->EditImportFile->Text(), missing);
    EXPECT_EQ(form->EditSite->Text(), "Second");
    EXPECT_EQ(form->EditLatitude->Text(), "20");
    EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(MainWindow, BrowseCancelledChangesNothingAndAChosenFileIsRead)
{
    const std::string path = Monthly("kyoto.dat", "Kyoto", "35.01");
    Open();
    driver->Paste(form->EditImportFile, "/nowhere/start.dat");
    dialogs.OpenAnswers = {std::nullopt, AnsiString(path)};

    ASSERT_TRUE(driver->Click(form->ButtonBrowse));
    ASSERT_EQ(dialogs.OpenRequests.size(), 1u);
    EXPECT_EQ(dialogs.OpenRequests[0].FileName, "/nowhere/start.dat");
    EXPECT_EQ(dialogs.OpenRequests[0].Filter, "dat|*.dat;*.txt|*|*");
    EXPECT_EQ(form->EditImportFile->Text(), "/nowhere/start.dat");
    EXPECT_EQ(form->EditSite->Text(), "");

    ASSERT_TRUE(driver->Click(form->ButtonBrowse));
    EXPECT_EQ(form->EditImportFile->Text(), path);
    EXPECT_EQ(form->EditSite->Text(), "Kyoto");
    EXPECT_EQ(form->EditLatitude->Text(), "35.01");
}

TEST_F(MainWindow, ImportClickedFromTheFileFieldReadsTheHeaderFirst)
{
    const std::string first = Monthly("first.dat", "First", "10");
    const std::string second = Monthly("second.dat", "Second", "20");
    Open();
    ReadyToImport(first, "italy");
    driver->Paste(form->EditImportFile, second);
    ASSERT_EQ(driver->Focused(), form->EditImportFile);
    EXPECT_EQ(form->EditSite->Text(), "First");

    ASSERT_TRUE(driver->Click(form->ButtonImportExecute));
    EXPECT_EQ(form->EditSite->Text(), "Second");
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{Success}));
    const std::string temperature = ReadFile(Meteo() + "/Temperature_USER.CSV");
    EXPECT_NE(temperature.find("Second"), std::string::npos);
    EXPECT_EQ(temperature.find("First"), std::string::npos);
}

// A reader that the class library cannot open its file for.
class TUnopenableReaders : public Meteo::Import::IReaderFactory
{
public:
    std::unique_ptr<Meteo::IHeader> CreateHeader(int type) override
    {
        return Meteo::CreateHeader(type);
    }
    std::unique_ptr<Meteo::IFormat> CreateFormat(int) override
    {
        struct TUnopenable : Meteo::IFormat
        {
            bool Read(const AnsiString& path) override
            {
                throw EFOpenError("Cannot open file \"" + path + "\"");
            }
            std::unique_ptr<Meteo::Tessivar::TTessiFormat> Convert() override { return nullptr; }
        };
        return std::make_unique<TUnopenable>();
    }

private:
    Meteo::Import::TReaderFactoryScope scope_{*this};
};

TEST_F(MainWindow, AReaderExceptionIsShownByTheDefaultHandlerAndTheWindowGoesOn)
{
    TUnopenableReaders readers;
    const std::string path = Monthly("kyoto.dat", "Kyoto", "35.01");
    Open();
    ReadyToImport(path, "japan");

    ASSERT_TRUE(driver->Click(form->ButtonImportExecute));
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text, "Cannot open file \"" + path + "\"");
    EXPECT_EQ(dialogs.Boxes[0].Title, Application->Title());
    EXPECT_EQ(dialogs.Boxes[0].Type, mtError);

    // Still usable: the fields answer and Import can be clicked again.
    driver->Drop({Monthly("other.dat", "Other", "5")});
    EXPECT_EQ(form->EditSite->Text(), "Other");
    ASSERT_TRUE(driver->Click(form->ButtonImportExecute));
    EXPECT_EQ(dialogs.Boxes.size(), 2u);
}

TEST_F(MainWindow, TheLanguageFileChangesTheWindowsAndTheMessagesTexts)
{
    scenario.WriteProgramFile("Lang/default.ini",
                              "[Message]\r\nSuccess=Imported.\r\n"
                              "[TFormMain]\r\nFormMain=Weather import\r\nButtonImportExecute=Go\r\n"
                              "LabelRegion=Area\r\nLabelFormatInterval=never shown\r\n"
                              "EditSite_Hint=Site|The name of the site\r\n"
                              "[Consts]\r\nSMsgDlgInformation=Info\r\nSMsgDlgOK=Fine\r\n");
    const std::string path = Monthly("kyoto.dat", "Kyoto", "35.01");
    Open();
    EXPECT_EQ(form->Caption(), "Weather import");
    EXPECT_EQ(form->ButtonImportExecute->Caption(), "Go");
    EXPECT_EQ(form->LabelRegion->Caption(), "Area");
    EXPECT_EQ(form->LabelFormatInterval->Caption(), "間隔:月刊");
    driver->Hover(form->EditSite);
    EXPECT_EQ(form->StatusBar->SimpleText(), "The name of the site");
    driver->Hover(form->LabelRegion);
    EXPECT_EQ(form->StatusBar->SimpleText(), "");

    ReadyToImport(path, "japan");
    ASSERT_TRUE(driver->Click(form->ButtonImportExecute));
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Title, "Info");
    EXPECT_EQ(dialogs.Boxes[0].Text, "Imported.");
    EXPECT_EQ(dialogs.Boxes[0].Buttons, (std::vector<TMessageBoxButton>{{"Fine", mrOk}}));
}

TEST_F(MainWindow, AJapaneseLanguageFileMovesTheDatabaseIntoTheJapaneseSuiteFolder)
{
    scenario.WriteProgramFile("Lang/japanese.ini", "");
    const std::string path = Monthly("kyoto.dat", "Kyoto", "35.01");
    Open();
    ReadyToImport(path, "japan");
    ASSERT_TRUE(driver->Click(form->ButtonImportExecute));
    const std::string japanese = scenario.Folders.Documents() + "/Tessivar 4.3/Meteo";
    EXPECT_EQ(ReadFile(japanese + "/CountryList.dat"), "JAPAN,0\r\n");
    EXPECT_EQ(window_test::LineCount(japanese + "/Temperature_USER.CSV"), 1);
    EXPECT_FALSE(Exists(scenario.Folders.Suite()));
}

TEST_F(MainWindow, WithACommaForDecimalsNumbersAreShownAndTypedWithAComma)
{
    testing_support::ScopedGlobalLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Ok());
    TDecimalSeparatorScope comma(',');
    const std::string path = scenario.WeatherFile("tmy.csv");
    WriteFile(path, reader_test::SolarGisYear(8760));
    Open();
    driver->Select(form->ComboBoxImportFormat, 1);
    driver->Drop({path});
    EXPECT_EQ(form->EditLatitude->Text(), "48,1486");
    driver->Select(form->ComboBoxRegion, 2);
    driver->Type(form->ComboBoxCountry, "slovakia");
    ASSERT_TRUE(driver->Click(form->ButtonImportExecute));
    EXPECT_EQ(ReadFile(Meteo() + "/Vodiv_USER_Hourly.CSV"),
              "1,3,SLOVAKIA,Hill Station,48.1486,17.1077,140\r\n");

    driver->Paste(form->EditAltitude, "140.5");
    ASSERT_TRUE(driver->Click(form->ButtonImportExecute));
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{Success, "'140.5' は浮動小数点数ではありません"}));
}

TEST(MainWindowTexts, AreReadInTheOrderOfTheComponentsOfTheForm)
{
    window_test::TScenario scenario;
    scenario.Start();
    TFormMain form(nullptr);
    TRecordingIni ini;
    TransComponentTree(&ini, "TFormMain", &form, tfRead);
    EXPECT_EQ(ini.Reads, FormMainKeys("FormMain"));
}

TEST(ProgramStart, RunsTheMainWindowFromTheProgramFolder)
{
    window_test::TScenario scenario;
    scenario.Start();
    TScriptedDialogs dialogs;
    THeadlessWindowSystem windows;
    EXPECT_EQ(WinMain(), 0);
    EXPECT_EQ(windows.Initialized, 1);
    EXPECT_EQ(windows.LoopRuns, 1);
    ASSERT_NE(FormMain, nullptr);
    EXPECT_EQ(Application->MainForm(), FormMain);
    EXPECT_TRUE(Application->MainFormOnTaskBar);
    EXPECT_EQ(windows.Shown, (std::vector<TCustomForm*>{FormMain}));
    EXPECT_EQ(std::filesystem::current_path(),
              std::filesystem::canonical(scenario.Folders.Program()));
    EXPECT_TRUE(FormMain->AcceptsDroppedFiles());
    Application->DestroyComponents();
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_TRUE(dialogs.Boxes.empty());
}

} // namespace
