#include "MeteoData/FormatTable/MeteoFormat.h"

#include "MeteoData/Meteonorm/Meteonorm.h"
#include "MeteoData/NSRDB/NsrdbHeader.h"
#include "MeteoData/NSRDB/NsrdbHourly.h"
#include "MeteoData/SolarGis/HeaderData.h"
#include "MeteoData/SolarGis/TmyHourly.h"
#include "localization/ProgramLayout.h"
#include "platform/Classes.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

using namespace Meteo;

namespace
{

struct TTypeCase
{
    FormatType Type;
    int Position; // in the format list; -1 when not listed
    const char* Name;
    const char* Filter;
    IntervalCode Interval;
    const std::type_info* Header;
    const std::type_info* Format;
};

const char* const Dat = "dat|*.dat;*.txt|*|*";
const char* const Csv = "csv|*.csv|*|*";

const TTypeCase TypeCases[] = {
    {0, -1, "Meteonorm Tessivar Format", Dat, 2, &typeid(Meteonorm::THourlyHeader),
     &typeid(Meteonorm::Metpv3Format::TFormat)},
    {1, 0, "Meteonorm Meteo Monthly", Dat, 0, &typeid(Meteonorm::Meteo::THeader),
     &typeid(Meteonorm::Meteo::TFormat)},
    {2, 1, "SolarGIS TMY Hourly", Csv, 2, &typeid(SolarGis::THeaderData),
     &typeid(SolarGis::TTmyHourly)},
    {3, 2, "NSRDB Hourly", Csv, 2, &typeid(Nsrdb::THeaderData), &typeid(Nsrdb::TNsrdbHourly)},
    {4, -1, "Invalid Format", nullptr, 3, nullptr, nullptr},
    {7, -1, "Invalid Format", nullptr, 3, nullptr, nullptr},
    {-1, -1, "Invalid Format", nullptr, 3, nullptr, nullptr},
};

TEST(FormatTable, KnowsEachTypeByNumber)
{
    for (const TTypeCase& c : TypeCases)
    {
        SCOPED_TRACE(c.Type);
        EXPECT_EQ(FormatName(c.Type), c.Name);
        EXPECT_EQ(IntervalOfType(c.Type), c.Interval);
        if (c.Position >= 0)
        {
            EXPECT_EQ(TypeFromIndex(c.Position), c.Type);
        }
        const std::unique_ptr<IHeader> header = CreateHeader(c.Type);
        if (c.Header == nullptr)
        {
            EXPECT_EQ(header, nullptr);
            continue;
        }
        EXPECT_EQ(FileFilter(c.Type), c.Filter);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(typeid(*header), *c.Header);
        EXPECT_EQ(header->GetName(), "");
        EXPECT_EQ(header->GetCoordinate().Latitude, 0.0);
        EXPECT_EQ(header->GetTimeZone(), 0.0);
        const std::unique_ptr<IFormat> format = CreateFormat(c.Type);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(typeid(*format), *c.Format);
    }
}

TEST(FormatTable, ListPositionsOutsideTheListGiveFour)
{
    for (const int position : {-1, 3, 4, -2147483647 - 1, 2147483647})
        EXPECT_EQ(TypeFromIndex(position), 4) << position;
}

TEST(FormatTable, FillFormatNamesReplacesTheList)
{
    TStringList list;
    list.Add("old");
    list.Add("older");
    FillFormatNames(list);
    EXPECT_EQ(list.Items(), (std::vector<AnsiString>{"Meteonorm Meteo Monthly",
                                                     "SolarGIS TMY Hourly", "NSRDB Hourly"}));
}

TEST(FormatTable, IntervalNamesComeFromTheCatalogueAtEachCall)
{
    testing_support::TProgramLayout layout;
    layout.WriteLanguageFile("[Interval]\nMonthly=Per month\nDaily=Per day\nHourly=Per hour\n");
    Translation::TTransString translation;
    testing_support::ScopedCurrentTranslation current(translation);

    EXPECT_EQ(IntervalName(0), "Per month");
    EXPECT_EQ(IntervalName(1), "Per day");
    EXPECT_EQ(IntervalName(2), "Per hour");
    EXPECT_EQ(IntervalName(IntervalOfType(1)), "Per month");
    EXPECT_EQ(IntervalName(IntervalOfType(0)), "Per hour");
    for (const int code : {3, -1, 99})
        EXPECT_EQ(IntervalName(code), "Invalid Interval") << code;

    translation.GetIni()->Interval.Daily = "Every day";
    EXPECT_EQ(IntervalName(1), "Every day");
}

TEST(FormatTableDeathTest, InvalidTypesEndTheProgramWithTheReport)
{
    EXPECT_DEATH(FileFilter(4),
                 "^Assertion failed: !\"Invalid Format\", file .*MeteoFormat\\.cpp, line [0-9]+");
    EXPECT_DEATH(FileFilter(static_cast<unsigned int>(-1)), "Invalid Format");
    EXPECT_DEATH(CreateFormat(7),
                 "^Assertion failed: false, file .*MeteoFormat\\.cpp, line [0-9]+");
    EXPECT_DEATH(CreateFormat(-1), "^Assertion failed: false");
}

} // namespace
