#include "Brisvane/Importer.h"

#include "ImporterTestSupport.h"
#include "fixtures/ReaderFixtures.h"
#include "platform/SysUtils.h"
#include "support/FaultyFileIo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using importer_test::TUserFolders;
using Meteo::Import::TImporter;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace
{

// The window's road with the real readers: header into the site fields, the
// user's region and country, then the import.
TEST(FormatTableImport, ReadsAndSavesAYearOfEachHourlyFormat)
{
    struct TCase
    {
        int Position;
        std::string File;
        std::string IndexLine;
    };
    const TCase cases[] = {
        {1, reader_test::SolarGisYear(8760), "1,3,SLOVAKIA,Hill Station,48.1486,17.1077,140"},
        {2, reader_test::WithCrLf(reader_test::NsrdbYear(8760)), "2,3,SLOVAKIA,,39.5,-105.25,1500"},
    };
    TUserFolders folders;
    TImporter importer;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Position);
        const std::string path = folders.Root() + "/weather file.csv";
        WriteFile(path, c.File);
        ASSERT_TRUE(importer.ReadHeaderFile(c.Position, path));
        importer.Location.Region = 3;
        importer.Location.Country = "SLOVAKIA";
        ASSERT_TRUE(importer.ImportFile(c.Position, path));
    }
    EXPECT_EQ(ReadFile(folders.Meteo() + "/Vodiv_USER_Hourly.CSV"),
              cases[0].IndexLine + "\r\n" + cases[1].IndexLine + "\r\n");
    const std::string nsrdb = ReadFile(folders.Meteo() + "/Hourly/2.CSV");
    EXPECT_EQ(nsrdb.substr(0, nsrdb.find("\r\n")), "4,5,6,7000,11000,10000");
    EXPECT_EQ(std::count(nsrdb.begin(), nsrdb.end(), '\n'), 8760);
}

TEST(FormatTableImport, ReducesTheHourlyMeteonormExportToMonths)
{
    TUserFolders folders;
    TDecimalSeparatorScope point('.');
    const std::string path = folders.Root() + "/kyoto.dat";
    WriteFile(path, reader_test::MeteonormHourlyYear());
    TImporter importer;
    ASSERT_TRUE(importer.ReadHeader(0, path));
    EXPECT_EQ(importer.Location.Site, "Kyoto hourly");
    EXPECT_EQ(importer.Location.TimeZone, 9.0);
    importer.Location.Region = 5;
    importer.Location.Country = "JAPAN";
    ASSERT_TRUE(importer.Import(0, path));
    const std::string temperature = ReadFile(folders.Meteo() + "/Temperature_USER.CSV");
    EXPECT_EQ(temperature.substr(0, temperature.find(",3032.50")),
              "\"Kyoto hourly\",0,35,0,0,135,46,50,3022.50");

    // A file that does not read as its format saves nothing more.
    WriteFile(path, "not a weather file\n");
    EXPECT_FALSE(importer.ReadHeader(1, path));
    EXPECT_FALSE(importer.Import(1, path));
    EXPECT_EQ(ReadFile(folders.Meteo() + "/Temperature_USER.CSV"), temperature);
}

// Every reader reads its file through the file I/O of the class library, so
// that a disk that fails the read fails the header and the import alike.
TEST(FormatTableImport, AReadThatTheDiskFailsReadsNoHeaderAndSavesNothing)
{
    const struct
    {
        Meteo::FormatType Type;
        std::string File;
    } cases[] = {
        {0, reader_test::MeteonormHourlyYear()},
        {2, reader_test::SolarGisYear(8760)},
        {3, reader_test::NsrdbYear(8760)},
    };
    TUserFolders folders;
    TDecimalSeparatorScope point('.');
    const std::string path = folders.Root() + "/weather file";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Type);
        WriteFile(path, c.File);
        TImporter importer;
        ASSERT_TRUE(importer.ReadHeader(c.Type, path));
        testing_support::TFaultyFileIo io;
        io.FailRead = "weather file";
        TFileIoScope scope(io);
        EXPECT_FALSE(importer.ReadHeader(c.Type, path));
        EXPECT_FALSE(importer.Import(c.Type, path));
    }
    EXPECT_FALSE(Exists(folders.Meteo() + "/Vodiv_USER_Hourly.CSV"));
    EXPECT_FALSE(Exists(folders.Meteo() + "/Temperature_USER.CSV"));
}

} // namespace
