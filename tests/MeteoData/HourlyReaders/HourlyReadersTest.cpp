// The two readers of a year of hourly lines behind a site header, NSRDB and
// SolarGIS TMY, over one table of cases each for whole files and for single
// data lines, and what both do alike: the fields they take, line ends, a
// German locale and the path as given.
#include "MeteoData/NSRDB/NsrdbHeader.h"
#include "MeteoData/NSRDB/NsrdbHourly.h"
#include "MeteoData/SolarGis/HeaderData.h"
#include "MeteoData/SolarGis/TmyHourly.h"

#include "MeteoData/ReaderTests.h"
#include "platform/SysUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using reader_test::FieldValue;
using reader_test::FirstLines;
using reader_test::HourlyValues;
using reader_test::NsrdbYear;
using reader_test::ReplaceLine;
using reader_test::SolarGisYear;
using reader_test::WithCrLf;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace
{

using TSix = std::array<double, 6>;

// The values a reader converts text to; none when it does not read. ok, when
// given, receives the answer.
template <class TReader> std::vector<TSix> ReadValues(const std::string& text, bool* ok)
{
    TReader reader;
    const bool read = reader.ReadData(text);
    if (ok != nullptr)
        *ok = read;
    return read ? HourlyValues(reader) : std::vector<TSix>{};
}

template <class T, class TInterface> std::unique_ptr<TInterface> Make()
{
    return std::make_unique<T>();
}

struct THourlyFormat
{
    const char* Name;
    // The site header, then so many data lines.
    std::string (*Year)(int hours);
    // The line of Year that holds the first hour.
    int FirstHourLine;
    // The fields the six values come from; the first three are read in W/m2
    // and kept in kW/m2.
    std::array<int, 6> Fields;
    // What the header of Year holds.
    const char* Site;
    double Latitude;
    std::vector<TSix> (*Values)(const std::string& text, bool* ok);
    std::unique_ptr<Meteo::IFormat> (*NewReader)();
    std::unique_ptr<Meteo::IHeader> (*NewHeader)();
};

const THourlyFormat Nsrdb{"Nsrdb",
                          NsrdbYear,
                          1,
                          {4, 5, 6, 7, 11, 10},
                          "",
                          39.5,
                          ReadValues<Meteo::Nsrdb::TNsrdbHourly>,
                          Make<Meteo::Nsrdb::TNsrdbHourly, Meteo::IFormat>,
                          Make<Meteo::Nsrdb::THeaderData, Meteo::IHeader>};

const THourlyFormat SolarGis{"SolarGis",
                             SolarGisYear,
                             9,
                             {2, 3, 4, 7, 8, 9},
                             "Hill Station",
                             48.1486,
                             ReadValues<Meteo::SolarGis::TTmyHourly>,
                             Make<Meteo::SolarGis::TTmyHourly, Meteo::IFormat>,
                             Make<Meteo::SolarGis::THeaderData, Meteo::IHeader>};

void PrintTo(const THourlyFormat* format, std::ostream* os)
{
    *os << format->Name;
}

// The values of data line `hour` of a generated year.
TSix Expected(const THourlyFormat& format, int hour)
{
    TSix values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = FieldValue(hour, format.Fields[i]) * (i < 3 ? 0.001 : 1.0);
    return values;
}

// Names a case by its format and its own name.
struct TFormatCaseName
{
    template <class TCase> std::string operator()(const ::testing::TestParamInfo<TCase>& info) const
    {
        return std::string(info.param.Format->Name) + "_" + info.param.Name;
    }
};

std::string WithoutLine(const std::string& text, int index)
{
    std::size_t start = 0;
    for (int i = 0; i < index; ++i)
        start = text.find('\n', start) + 1;
    return text.substr(0, start) + text.substr(text.find('\n', start) + 1);
}

// A whole file and whether it reads.
struct TFileCase
{
    const THourlyFormat* Format;
    const char* Name;
    std::string Text;
    bool Ok;
};

void PrintTo(const TFileCase& c, std::ostream* os)
{
    *os << c.Format->Name << " " << c.Name;
}

std::vector<TFileCase> FileCases()
{
    std::vector<TFileCase> cases;
    for (const THourlyFormat* f : {&Nsrdb, &SolarGis})
    {
        const std::string year = f->Year(8760);
        cases.insert(cases.end(),
                     {
                         {f, "Year", year, true},
                         {f, "YearWithoutFinalLineEnd", year.substr(0, year.size() - 1), true},
                         {f, "YearAndEmptyLine", year + "\n", false},
                         {f, "HourShort", f->Year(8759), false},
                         {f, "HourOver", f->Year(8761), false},
                         {f, "LeapYear", f->Year(8784), false},
                         {f, "HeaderAlone", f->Year(0), false},
                         {f, "Empty", "", false},
                     });
    }
    // The comment lines and the column titles of SolarGIS.
    const std::string year = SolarGisYear(8760);
    cases.insert(cases.end(),
                 {
                     {&SolarGis, "NoColumnTitles", WithoutLine(year, 8), false},
                     {&SolarGis, "NoComments", year.substr(year.find("Day;")), true},
                     {&SolarGis, "EmptyLineAmongComments", ReplaceLine(year, 2, ""), false},
                     {&SolarGis, "CommentsAlone", FirstLines(year, 8), false},
                 });
    return cases;
}

class HourlyReaderFile : public ::testing::TestWithParam<TFileCase>
{
};

TEST_P(HourlyReaderFile, WantsAYearOfLinesAfterTheHeader)
{
    bool ok = false;
    GetParam().Format->Values(GetParam().Text, &ok);
    EXPECT_EQ(ok, GetParam().Ok);
}

INSTANTIATE_TEST_SUITE_P(Files, HourlyReaderFile, ::testing::ValuesIn(FileCases()),
                         TFormatCaseName());

// One data line put in place of the first hour's, and the values of that hour.
struct TLineCase
{
    const THourlyFormat* Format;
    const char* Name;
    std::string Line;
    bool Ok;
    TSix Values;
};

void PrintTo(const TLineCase& c, std::ostream* os)
{
    *os << c.Format->Name << " " << c.Name;
}

const TLineCase LineCases[] = {
    // NSRDB: exactly 12 fields separated by commas.
    {&Nsrdb,
     "Written",
     "2019,1,1,0,512,300,125,-3.5,x,y,2.5,80",
     true,
     {0.512, 0.3, 0.125, -3.5, 80, 2.5}},
    {&Nsrdb,
     "BlanksAroundAndEmpty",
     "a,b,c,d, 512 ,,n/a,7,,,  1e1,,",
     true,
     {0.512, 0, 0, 7, 0, 10}},
    {&Nsrdb, "TwelveEmptyFields", ",,,,,,,,,,,,", true, {0, 0, 0, 0, 0, 0}},
    {&Nsrdb, "ElevenCommas", "0,1,2,3,4,5,6,7,8,9,10,11", true, {0.004, 0.005, 0.006, 7, 11, 10}},
    {&Nsrdb, "ElevenFieldsEachFollowedByAComma", "0,1,2,3,4,5,6,7,8,9,10,", false, {}},
    {&Nsrdb, "ThirteenFields", "0,1,2,3,4,5,6,7,8,9,10,11,12", false, {}},
    {&Nsrdb,
     "LoneCarriageReturn",
     "0,1,2,3,4,5,6,7,8,9,10,11\r0",
     true,
     {0.004, 0.005, 0.006, 7, 11, 10}},
    {&Nsrdb, "SemicolonSeparated", "0;1;2;3;4;5;6;7;8;9;10;11", false, {}},
    {&Nsrdb, "Empty", "", false, {}},
    // SolarGIS: exactly 10 fields separated by semicolons.
    {&SolarGis,
     "Written",
     "1;1;512;300;125;0;0;12.3;2.1;65",
     true,
     {0.512, 0.3, 0.125, 12.3, 2.1, 65}},
    {&SolarGis,
     "DecimalComma",
     "1;1;512;300;125;0;0;12,5;2.1;65",
     true,
     {0.512, 0.3, 0.125, 12, 2.1, 65}},
    {&SolarGis,
     "TrailingSemicolon",
     "1;1;512;300;125;0;0;12.3;2.1;65;",
     true,
     {0.512, 0.3, 0.125, 12.3, 2.1, 65}},
    {&SolarGis, "EmptyAndBlankFields", ";; 512;;x;;;-1;;;", true, {0.512, 0, 0, -1, 0, 0}},
    {&SolarGis, "NineFields", "1;1;512;300;125;0;0;12.3;2.1", false, {}},
    {&SolarGis, "ElevenFields", "1;1;512;300;125;0;0;12.3;2.1;65;0", false, {}},
    {&SolarGis, "CommaSeparated", "1,1,512,300,125,0,0,12.3,2.1,65", false, {}},
    {&SolarGis,
     "LaterComment",
     "#1;1;512;300;125;0;0;12.3;2.1;65",
     true,
     {0.512, 0.3, 0.125, 12.3, 2.1, 65}},
    {&SolarGis, "LaterShortComment", "# a comment", false, {}},
    {&SolarGis, "Empty", "", false, {}},
};

class HourlyReaderLine : public ::testing::TestWithParam<TLineCase>
{
};

TEST_P(HourlyReaderLine, TakesExactlyItsFields)
{
    const TLineCase& c = GetParam();
    const THourlyFormat& f = *c.Format;
    bool ok = false;
    const std::vector<TSix> values =
        f.Values(ReplaceLine(f.Year(8760), f.FirstHourLine, c.Line), &ok);
    ASSERT_EQ(ok, c.Ok);
    if (ok)
    {
        EXPECT_EQ(values[0], c.Values);
        EXPECT_EQ(values[1], Expected(f, 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, HourlyReaderLine, ::testing::ValuesIn(LineCases),
                         TFormatCaseName());

class HourlyReader : public ::testing::TestWithParam<const THourlyFormat*>
{
protected:
    const THourlyFormat& Format() const { return *GetParam(); }
};

TEST_P(HourlyReader, TakesItsSixFieldsOfEveryHour)
{
    const std::vector<TSix> values = Format().Values(Format().Year(8760), nullptr);
    ASSERT_EQ(values.size(), 8760u);
    for (const int hour : {0, 1, 2, 3, 4000, 8759})
    {
        EXPECT_EQ(values[hour], Expected(Format(), hour)) << hour;
    }
}

TEST_P(HourlyReader, CrLfReadsAsLf)
{
    const std::vector<TSix> lf = Format().Values(Format().Year(8760), nullptr);
    ASSERT_EQ(lf.size(), 8760u);
    EXPECT_EQ(Format().Values(WithCrLf(Format().Year(8760)), nullptr), lf);
}

TEST_P(HourlyReader, ReadsAlikeUnderAGermanLocaleAndSeparator)
{
    TempDir dir;
    WriteFile(dir / "year.csv", Format().Year(0));
    const std::vector<TSix> plain = Format().Values(Format().Year(8760), nullptr);
    testing_support::ScopedGlobalLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.Ok());
    TDecimalSeparatorScope comma(',');
    EXPECT_EQ(Format().Values(Format().Year(8760), nullptr), plain);
    const std::unique_ptr<Meteo::IHeader> header = Format().NewHeader();
    ASSERT_TRUE(header->Read(dir / "year.csv"));
    EXPECT_EQ(header->GetCoordinate().Latitude, Format().Latitude);
    EXPECT_EQ(DecimalSeparator(), ',');
}

TEST_P(HourlyReader, TheHeaderOpensThePathAsGiven)
{
    TempDir dir;
    WriteFile(dir / "site 1.csv", WithCrLf(Format().Year(0)));
    const std::unique_ptr<Meteo::IHeader> header = Format().NewHeader();
    ASSERT_TRUE(header->Read(dir / "site 1.csv"));
    EXPECT_EQ(header->GetName(), Format().Site);
    EXPECT_EQ(header->GetCoordinate().Latitude, Format().Latitude);
    EXPECT_FALSE(Format().NewHeader()->Read(dir / "missing.csv"));
    EXPECT_FALSE(Format().NewHeader()->Read(dir.Path()));
}

TEST_P(HourlyReader, ReadOpensThePathAndConvertsWithTheDefaultSite)
{
    for (const std::string& text : {Format().Year(8760), WithCrLf(Format().Year(8760))})
    {
        TempDir dir;
        WriteFile(dir / "year.csv", text);
        const std::unique_ptr<Meteo::IFormat> reader = Format().NewReader();
        ASSERT_TRUE(reader->Read(dir / "year.csv"));
        const std::unique_ptr<Meteo::Tessivar::TTessiFormat> record = reader->Convert();
        EXPECT_EQ(record->GetRegion(), 1);
        EXPECT_EQ(record->GetCode(), 0);
        EXPECT_EQ(record->GetSite(), "");
        EXPECT_EQ(record->GetCountry(), "");
        EXPECT_EQ(record->GetCoordinate().Latitude, 0.0);
        EXPECT_EQ(HourlyValues(*reader).size(), 8760u);
    }
    TempDir dir;
    EXPECT_FALSE(Format().NewReader()->Read(dir / "missing.csv"));
    EXPECT_FALSE(Format().NewReader()->Read(dir.Path()));
}

// Converting hands the year that was read to the record as it is: a second
// record of the same reader holds the very same values, not a copy of them.
TEST_P(HourlyReader, ConvertCopiesNoValues)
{
    TempDir dir;
    WriteFile(dir / "year.csv", Format().Year(8760));
    const std::unique_ptr<Meteo::IFormat> reader = Format().NewReader();
    ASSERT_TRUE(reader->Read(dir / "year.csv"));
    const std::unique_ptr<Meteo::Tessivar::TTessiFormat> first = reader->Convert();
    const std::unique_ptr<Meteo::Tessivar::TTessiFormat> second = reader->Convert();
    const auto& a = dynamic_cast<const Meteo::Tessivar::THourly&>(*first).GetRecords();
    const auto& b = dynamic_cast<const Meteo::Tessivar::THourly&>(*second).GetRecords();
    ASSERT_EQ(a.size(), 8760u);
    EXPECT_EQ(a.data(), b.data());
}

// The records of one reader share its values without copying them, yet a
// value added to one record reaches no other.
TEST_P(HourlyReader, EachRecordKeepsItsOwnValues)
{
    TempDir dir;
    WriteFile(dir / "year.csv", Format().Year(8760));
    const std::unique_ptr<Meteo::IFormat> reader = Format().NewReader();
    ASSERT_TRUE(reader->Read(dir / "year.csv"));
    const std::unique_ptr<Meteo::Tessivar::TTessiFormat> first = reader->Convert();
    auto& changed = dynamic_cast<Meteo::Tessivar::THourly&>(*first);
    const Meteo::Tessivar::THourlyValue value = changed.GetRecords().front();
    changed.Add(value);
    const std::unique_ptr<Meteo::Tessivar::TTessiFormat> second = reader->Convert();
    const auto& kept = dynamic_cast<const Meteo::Tessivar::THourly&>(*second);
    EXPECT_EQ(changed.GetRecords().size(), 8761u);
    ASSERT_EQ(kept.GetRecords().size(), 8760u);
    EXPECT_EQ(reader_test::Six(kept.GetRecords().back()), Expected(Format(), 8759));
}

INSTANTIATE_TEST_SUITE_P(Formats, HourlyReader, ::testing::Values(&Nsrdb, &SolarGis),
                         [](const auto& info) { return std::string(info.param->Name); });

} // namespace
