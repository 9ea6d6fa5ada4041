#include "MeteoData/Location.h"

#include "platform/Classes.h"
#include "support/TempDir.h"
#include "support/localization/CurrentTranslation.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Meteo::Location;

namespace
{

// A translation object of the test's own, built where no settings, language
// or override file exists, with region names set directly.
class RegionNames : public ::testing::Test
{
protected:
    RegionNames()
    {
        {
            testing_support::ScopedProgramFolder program(dir.Path());
            testing_support::ScopedCurrentDir current(dir.Path());
            translation = std::make_unique<Translation::TTransString>();
        }
        scope = std::make_unique<testing_support::ScopedCurrentTranslation>(*translation);
        Ondrel_BrisvaneIni::_Region& region = translation->GetIni()->Region;
        region.None = "Other";
        region.NorthAmerica = "North America";
        region.SouthAmerica = "South America";
        region.Europe = "Europe";
        region.Africa = "Africa";
        region.Asia = "Asia";
        region.Oceania = "Oceania";
    }

    testing_support::TempDir dir;
    std::unique_ptr<Translation::TTransString> translation;
    std::unique_ptr<testing_support::ScopedCurrentTranslation> scope;
};

TEST_F(RegionNames, CodesNameTheCatalogueEntries)
{
    EXPECT_EQ(RegionName(0), ""); // not the catalogue's "None"
    EXPECT_EQ(RegionName(1), "North America");
    EXPECT_EQ(RegionName(2), "South America");
    EXPECT_EQ(RegionName(3), "Europe");
    EXPECT_EQ(RegionName(4), "Africa");
    EXPECT_EQ(RegionName(5), "Asia");
    EXPECT_EQ(RegionName(6), "Oceania");
    EXPECT_EQ(RegionName(7), "Invalid Region");
    EXPECT_EQ(RegionName(static_cast<unsigned int>(-1)), "Invalid Region");
}

TEST_F(RegionNames, NameIsReadAtEveryCall)
{
    EXPECT_EQ(RegionName(6), "Oceania");
    translation->GetIni()->Region.Oceania = "Ozeanien";
    EXPECT_EQ(RegionName(6), "Ozeanien");
}

TEST_F(RegionNames, FillReplacesTheListWithTheSixNames)
{
    TStringList list;
    list.Add("stale");
    list.Add("entries");
    FillRegionNames(list);
    const std::vector<AnsiString> expected = {"North America", "South America", "Europe",
                                              "Africa",        "Asia",          "Oceania"};
    EXPECT_EQ(list.Items(), expected);
    // The list position plus one is the code again.
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list[i], RegionName(RegionCodeFromIndex(i)));
}

} // namespace
