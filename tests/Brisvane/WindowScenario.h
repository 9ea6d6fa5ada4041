#pragma once
// One run of Brisvane's main window in a test: its own program folder,
// home, documents folder and start folder, a translation object built from
// them, and the weather files the scenarios import.
#include "Brisvane/BrisvaneTranslation.h"
#include "Brisvane/MainForm.h"
#include "ImporterTestSupport.h"
#include "fixtures/ReaderFixtures.h"
#include "support/ScopedCodePage.h"
#include "support/TempDir.h"
#include "support/localization/CurrentTranslation.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace window_test
{

using testing_support::ReadFile;
using testing_support::WriteFile;

// A Meteonorm monthly export: the site on line 4, its position on line 5,
// the first block of months from line 8, the second 19 lines further down.
inline std::string MonthlyFile(const std::string& site, const std::string& latitude,
                               const std::string& longitude, const std::string& altitude)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string text = "Monthly values for the window tests\r\nexported by hand\r\n\r\n";
    text += "Site = " + site + "\r\n";
    text += "Latitude [\x81\x8B] = " + latitude + ", Longitude [\x81\x8B] = " + longitude +
            ", Altitude [m] = " + altitude + "\r\n\r\n";
    text += "Month\tTa\tTd\tTmin\tTmax\tRH\tFF\r\n";
    for (int m = 0; m < 12; ++m)
    {
        text += months[m];
        for (int column = 1; column <= 6; ++column)
            text += "\t" + std::to_string(m + column) + ".5";
        text += "\r\n";
    }
    for (const char* between : {"Year\t15.2", "", "Radiation", "", "Month\tH_Gh\tH_Dh", "", ""})
        text += std::string(between) + "\r\n";
    for (int m = 0; m < 12; ++m)
    {
        text += months[m];
        for (int column = 1; column <= 7; ++column)
            text += "\t" + std::to_string(100 + m * 10 + column);
        text += "\r\n";
    }
    return text;
}

// The monthly files of the user weather database.
inline const std::vector<std::string>& MonthlyFiles()
{
    static const std::vector<std::string> names = {
        "Temperature_USER.CSV", "Ltemp_USER.CSV", "Htemp_USER.CSV", "Nissha_USER.CSV",
        "Tempkaiki_USER.CSV",   "Snow_USER.CSV",  "Aneal_USER.CSV", "Vodiv_USER.CSV"};
    return names;
}

inline long LineCount(const std::string& path)
{
    if (!testing_support::Exists(path))
        return 0;
    const std::string text = ReadFile(path);
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

// Texts in UTF-8 whatever the locale of the run. The translation object is
// built by Start, after the test has written the program folder's files.
class TScenario
{
public:
    // Started from the folder above the program folder, which holds no
    // override files.
    importer_test::TUserFolders Folders;

    std::string ProgramFile(const std::string& name) const
    {
        return Folders.Program() + "/" + name;
    }
    std::string WeatherFile(const std::string& name) const { return Folders.Root() + "/" + name; }
    void WriteProgramFile(const std::string& name, const std::string& text) const
    {
        const std::string path = ProgramFile(name);
        testing_support::MakeDirs(path.substr(0, path.rfind('/')));
        WriteFile(path, text);
    }
    std::vector<long> MonthlyLineCounts(const std::string& meteo) const
    {
        std::vector<long> counts;
        for (const std::string& name : MonthlyFiles())
            counts.push_back(LineCount(meteo + "/" + name));
        return counts;
    }

    // The translation object of this run, as the program builds it before
    // its entry point, reached by the window through Translation::Current().
    void Start()
    {
        translation_ = std::make_unique<Translation::TTransString>();
        current_ = std::make_unique<testing_support::ScopedCurrentTranslation>(*translation_);
    }

private:
    testing_support::ScopedCodePage codePage_{TCodePage::Utf8};
    testing_support::ScopedCurrentDir start_{Folders.Root()};
    std::unique_ptr<Translation::TTransString> translation_;
    std::unique_ptr<testing_support::ScopedCurrentTranslation> current_;
};

} // namespace window_test
