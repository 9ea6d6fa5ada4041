#include "Brisvane/Importer.h"

#include "ImporterTestSupport.h"
#include "MeteoData/TestFiles.h"
#include "platform/Classes.h"
#include "platform/FolderLock.h"
#include "support/AddressSpace.h"
#include "support/FaultyFileIo.h"
#include "support/HeldFolderLock.h"
#include "support/OrdinaryUser.h"
#include "support/ScopedCodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

using Meteo::Import::TImporter;
using testing_support::Exists;
using testing_support::MakeDirs;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace
{

using TMap = Meteo::Import::TCountryMap;

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void ReplaceLineInFile(const std::string& path, const std::string& line,
                       const std::string& replacement)
{
    std::string text = ReadFile(path);
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    WriteFile(path, text.replace(at, line.size(), replacement));
}

// A file that exists and cannot be read: larger than any file the class
// library reads whole. Sparse, so it costs nothing.
void WriteUnreadable(const std::string& path)
{
    WriteFile(path, "JAPAN,81\r\n");
    std::filesystem::resize_file(path, (std::uintmax_t{64} << 20) + 1);
}

TEST(CountryListRead, FirstLineOfANameDecidesAndExtraFieldsAreDropped)
{
    for (const char* lineEnd : {"\r\n", "\n", "\r"})
    {
        SCOPED_TRACE(testing::PrintToString(lineEnd));
        TempDir dir;
        const std::string e = lineEnd;
        WriteFile(dir / "CountryList.dat",
                  "JAPAN,81" + e + e + "FRANCE" + e + "JAPAN,82" + e + "SPAIN,x,y" + e);
        TImporter importer;
        ASSERT_TRUE(importer.ReadCountryList(dir / "CountryList.dat"));
        EXPECT_EQ(importer.Countries, (TMap{{"FRANCE", 0}, {"JAPAN", 81}, {"SPAIN", 0}}));

        importer.WriteCountryList(dir / "Written.dat");
        EXPECT_EQ(ReadFile(dir / "Written.dat"), "FRANCE,0\r\nJAPAN,81\r\nSPAIN,0\r\n");
    }
}

// Also among names that are empty, in a list that is not in order.
TEST(CountryListRead, TheFirstOfTwoEmptyNamesDecides)
{
    // Enough names out of order for the sort to be one that reorders equal
    // names.
    std::string text;
    TMap expected{{"", 7}};
    for (int i = 99; i >= 0; --i)
    {
        const std::string name = "C" + std::to_string(i);
        text += name + "," + std::to_string(i) + "\r\n";
        expected.Add(name, i);
        if (i == 50)
            text += ",7\r\n,9\r\n";
    }
    TempDir dir;
    WriteFile(dir / "CountryList.dat", text + ",11\r\n");
    TImporter importer;
    ASSERT_TRUE(importer.ReadCountryList(dir / "CountryList.dat"));
    EXPECT_EQ(importer.Countries, expected);
}

// The class library's integer conversion: a sign, "$" or "0x" hex; 0 for
// anything it refuses. Blanks around the code are left out, so that a code
// edited by hand is kept.
TEST(CountryListRead, CodesAreReadAsTheClassLibraryReadsIntegers)
{
    struct Case
    {
        const char* Line;
        int Code;
    };
    const Case cases[] = {
        {"A,-3", -3},
        {"B, 7", 7},
        {"C,abc", 0},
        {"D,12abc", 0},
        {"E,$21", 33},
        {"F,", 0},
        {"G,2147483647", 2147483647},
        {"H,2147483648", 0},
        {"I,1.5", 0},
        {"J,+81", 81},
        {"K,0x56", 86},
        {"L,7 ", 7},
        {"M,-$10", -16},
        {"N,0x", 0},
        {"O,\t8 \t", 8},
        {"P,9 x", 0},
        {"Q,5\x07", 5},
        {"R,\"7 \"", 7},
    };
    TempDir dir;
    std::string text;
    for (const Case& c : cases)
        text += std::string(c.Line) + "\r\n";
    WriteFile(dir / "CountryList.dat", text);
    TImporter importer;
    ASSERT_TRUE(importer.ReadCountryList(dir / "CountryList.dat"));
    for (const Case& c : cases)
    {
        const AnsiString name(c.Line, 1);
        EXPECT_EQ(importer.Countries.Find(name), std::optional<int>(c.Code)) << c.Line;
    }

    // Written back in decimal.
    WriteFile(dir / "CountryList.dat", "JAPAN,+81\r\n");
    ASSERT_TRUE(importer.ReadCountryList(dir / "CountryList.dat"));
    importer.WriteCountryList(dir / "CountryList.dat");
    EXPECT_EQ(ReadFile(dir / "CountryList.dat"), "JAPAN,81\r\n");
}

TEST(CountryListRead, ANameHoldingNulIsSkipped)
{
    TempDir dir;
    using namespace std::string_literals;
    WriteFile(dir / "CountryList.dat",
              "FRA\0NCE,33\r\nJAPAN,81\r\n\0,1\r\nITALY\0\r\nSPAIN,34\0 after the code\r\n"s);
    TImporter importer;
    ASSERT_TRUE(importer.ReadCountryList(dir / "CountryList.dat"));
    EXPECT_EQ(importer.Countries, (TMap{{"JAPAN", 81}, {"SPAIN", 34}}));
}

TEST(CountryListRead, NamesKeepTheirBlanksAndSortByBytes)
{
    TempDir dir;
    WriteFile(dir / "CountryList.dat",
              "italy,1\r\nITALYX,2\r\n ITALY ,3\r\nITALY,4\r\n\xC3\x89IRE,5\r\n");
    TImporter importer;
    ASSERT_TRUE(importer.ReadCountryList(dir / "CountryList.dat"));
    importer.WriteCountryList(dir / "Written.dat");
    // Blanks before capitals, capitals before small letters, a prefix first,
    // bytes above 0x7F last.
    EXPECT_EQ(ReadFile(dir / "Written.dat"),
              " ITALY ,3\r\nITALY,4\r\nITALYX,2\r\nitaly,1\r\n\xC3\x89IRE,5\r\n");
}

TEST(CountryListRead, AFileThatCannotBeReadLeavesTheMapAlone)
{
    TempDir dir;
    WriteFile(dir / "plain", "x");
    MakeDirs(dir / "folder.dat");
    WriteUnreadable(dir / "huge.dat");
    // A list that the disk fails to read.
    WriteFile(dir / "failing.dat", "FRANCE,33\r\n");
    testing_support::TFaultyFileIo io;
    io.FailRead = "failing.dat";
    TFileIoScope scope(io);
    for (const std::string& path : {dir / "missing.dat", dir / "plain/CountryList.dat",
                                    dir / "folder.dat", dir / "huge.dat", dir / "failing.dat"})
    {
        SCOPED_TRACE(path);
        TImporter importer;
        importer.Countries = {{"JAPAN", 81}};
        EXPECT_FALSE(importer.ReadCountryList(path));
        EXPECT_EQ(importer.Countries, (TMap{{"JAPAN", 81}}));
    }
}

// Each name reads back as it was written; only names that the reading rule
// would cut or unquote are quoted.
TEST(CountryListWrite, NamesRoundTripAndOnlyCommasAndLeadingQuotesAreQuoted)
{
    struct Case
    {
        AnsiString Name;
        AnsiString Line;
    };
    const Case cases[] = {
        {"JAPAN", "JAPAN,0"},
        {"KOREA, REPUBLIC OF", "\"KOREA, REPUBLIC OF\",0"},
        {"\"QUOTED\" LAND", "\"\"\"QUOTED\"\" LAND\",0"},
        {"\"", "\"\"\"\",0"},
        {"CÔTE \"D\" IVOIRE", "CÔTE \"D\" IVOIRE,0"},
        {"A\"B,C", "\"A\"\"B,C\",0"},
        {" LEADING AND TRAILING ", " LEADING AND TRAILING ,0"},
        {"", ",0"},
    };
    TempDir dir;
    TImporter importer;
    AnsiString expected;
    for (const Case& c : cases)
        importer.Countries.Add(c.Name, 0);
    for (const auto& [name, code] : importer.Countries)
    {
        for (const Case& c : cases)
            if (c.Name == name)
                expected += c.Line + "\r\n";
    }
    importer.WriteCountryList(dir / "CountryList.dat");
    EXPECT_EQ(ReadFile(dir / "CountryList.dat"), expected);

    TImporter reader;
    ASSERT_TRUE(reader.ReadCountryList(dir / "CountryList.dat"));
    EXPECT_EQ(reader.Countries, importer.Countries);
}

TEST(CountryListWrite, ShiftJisNamesStayByteForByte)
{
    testing_support::ScopedCodePage cp932(TCodePage::Cp932);
    // 表 and ソ end in the byte of "\", and 日本 has no ASCII byte at all.
    const AnsiString names[] = {"\x95\x5C\x8E\xA6", "\x83\x5C\x83\x8A", "\x93\xFA\x96\x7B"};
    TempDir dir;
    TImporter importer;
    for (const AnsiString& name : names)
        importer.AddCountry(name);
    importer.WriteCountryList(dir / "CountryList.dat");
    EXPECT_EQ(ReadFile(dir / "CountryList.dat"),
              "\x83\x5C\x83\x8A,0\r\n\x93\xFA\x96\x7B,0\r\n\x95\x5C\x8E\xA6,0\r\n");

    TImporter reader;
    ASSERT_TRUE(reader.ReadCountryList(dir / "CountryList.dat"));
    EXPECT_EQ(reader.Countries, importer.Countries);
}

TEST(CountryListWrite, AFailedWriteChangesNothingAndLeavesNoTemporaryFile)
{
    TempDir dir;
    MakeDirs(dir / "CountryList.dat");
    TImporter importer;
    importer.Countries = {{"JAPAN", 81}};
    importer.WriteCountryList(dir / "CountryList.dat");
    importer.WriteCountryList(dir / "missing/CountryList.dat");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"CountryList.dat"});
    EXPECT_TRUE(std::filesystem::is_directory(dir / "CountryList.dat"));
    EXPECT_EQ(importer.Countries, (TMap{{"JAPAN", 81}}));
}

// A name whose line would pass 64 KiB is no country: not added.
TEST(CountryList, ANameWhoseLineWouldPass64KiBIsNotAdded)
{
    const struct
    {
        AnsiString Name;
        bool Added;
    } cases[] = {
        {AnsiString(64 * 1024 - 2, 'A'), true}, // "name,0"
        {AnsiString(64 * 1024 - 1, 'B'), false},
        // Quoted: two quotes around it and its one quote doubled.
        {AnsiString(64 * 1024 - 6, ',') + "\"", true},
        {AnsiString(64 * 1024 - 5, ',') + "\"", false},
    };
    for (const auto& c : cases)
    {
        TImporter importer;
        importer.AddCountry(c.Name);
        EXPECT_EQ(importer.Countries.Find(c.Name).has_value(), c.Added) << c.Name.size();
    }
}

TEST(CountryListWrite, ReplacesTheWholeFile)
{
    TempDir dir;
    WriteFile(dir / "CountryList.dat", "OLD,1\r\nOLDER,2\r\nOLDEST,3\r\n");
    TImporter importer;
    importer.AddCountry("NEW");
    importer.WriteCountryList(dir / "CountryList.dat");
    EXPECT_EQ(ReadFile(dir / "CountryList.dat"), "NEW,0\r\n");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"CountryList.dat"});

    importer.Countries.Clear();
    importer.WriteCountryList(dir / "CountryList.dat");
    EXPECT_EQ(ReadFile(dir / "CountryList.dat"), "");
}

// The compact map against the ordered map it stands for: built from names
// that repeat, share prefixes and hold bytes of any value, grown one name at
// a time, and merged with another, it answers the same in the same order.
TEST(CountryMap, AnswersAsTheOrderedMapOfItsNames)
{
    using TOracle = std::map<std::string, int>;
    const auto entries = [](const auto& map)
    {
        std::vector<std::pair<std::string, int>> all;
        for (const auto& [name, code] : map)
            all.emplace_back(std::string(name), code);
        return all;
    };
    // Short names over a few bytes, so that repeats and prefixes are many.
    unsigned state = 12345;
    const auto nextName = [&]
    {
        static const char bytes[] = {'A', 'B', 'a', ' ', ',', '\x81', '\xFF', '\0'};
        state = state * 1103515245u + 12345u;
        std::string name;
        for (unsigned length = (state >> 16) % 5; length > 0; --length)
        {
            state = state * 1103515245u + 12345u;
            name += bytes[(state >> 16) % sizeof bytes];
        }
        return name;
    };
    const auto build = [&](int count, int firstCode, TOracle& oracle)
    {
        TMap::TBuilder builder;
        for (int i = 0; i < count; ++i)
        {
            const std::string name = nextName();
            builder.Add(name, firstCode + i);
            oracle.try_emplace(name, firstCode + i);
        }
        return std::move(builder).Finish();
    };

    TOracle oracle;
    TMap map = build(3000, 0, oracle);
    ASSERT_EQ(entries(map), entries(oracle));
    EXPECT_EQ(map.Count(), oracle.size());
    // A list in order, as this program writes it, and one whose last name
    // comes again.
    for (const bool repeat : {false, true})
    {
        TMap::TBuilder builder;
        for (const auto& [name, code] : oracle)
            builder.Add(name, code);
        if (repeat)
            builder.Add(oracle.rbegin()->first, -1);
        EXPECT_EQ(entries(std::move(builder).Finish()), entries(oracle)) << repeat;
    }

    for (int i = 0; i < 500; ++i)
    {
        const std::string name = nextName() + "x";
        const auto known = oracle.find(name);
        EXPECT_EQ(map.Find(name),
                  known == oracle.end() ? std::nullopt : std::optional<int>(known->second));
        EXPECT_EQ(map.Add(name, -i), oracle.try_emplace(name, -i).second);
    }
    ASSERT_EQ(entries(map), entries(oracle));

    TOracle otherOracle;
    const TMap other = build(800, 100000, otherOracle);
    const auto otherBefore = entries(other);
    map.Merge(other);
    oracle.merge(otherOracle);
    EXPECT_EQ(entries(map), entries(oracle));
    EXPECT_EQ(entries(other), otherBefore);
}

TEST(CountryList, AddCountryKeepsAnExistingCodeAndRefusesLineBreaks)
{
    TImporter importer;
    importer.Countries = {{"JAPAN", 81}};
    importer.AddCountry("JAPAN");
    importer.AddCountry("japan");
    importer.AddCountry("FRANCE");
    for (const AnsiString& broken :
         {AnsiString("A\r\nB,5"), AnsiString("C\nD"), AnsiString("E\rF"), AnsiString("G\0H", 3)})
        importer.AddCountry(broken);
    EXPECT_EQ(importer.Countries, (TMap{{"FRANCE", 0}, {"JAPAN", 81}, {"japan", 0}}));
}

TEST(CountryList, GetCountryNamesReplacesTheListInMapOrder)
{
    TImporter importer;
    importer.Countries = {{"SPAIN", 0}, {"FRANCE", 33}, {"JAPAN", 81}};
    TStringList list;
    list.Add("OLD");
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    importer.GetCountryNames(list);
    EXPECT_EQ(list.Items(), (std::vector<AnsiString>{"FRANCE", "JAPAN", "SPAIN"}));
    EXPECT_GE(changes, 1);

    importer.Countries.Clear();
    importer.GetCountryNames(list);
    EXPECT_EQ(list.Count(), 0);
}

// ---------------------------------------------------- the two copies

class CountryListCopies : public ::testing::Test
{
protected:
    std::string MeteoCopy() const { return folders.Meteo() + "/CountryList.dat"; }
    std::string ProgramCopy() const { return folders.Program() + "/CountryList.dat"; }

    importer_test::TUserFolders folders;
    TImporter importer;
};

TEST_F(CountryListCopies, NoCopyAnywhereGivesAnEmptyMapAndTheFirstSaveWritesTheTypedCountry)
{
    EXPECT_FALSE(importer.LoadCountryList());
    EXPECT_TRUE(importer.Countries.Empty());
    EXPECT_TRUE(std::filesystem::is_directory(folders.Meteo()));

    importer.AddCountry("JAPAN");
    importer.SaveCountryList();
    EXPECT_EQ(ReadFile(MeteoCopy()), "JAPAN,0\r\n");
    EXPECT_FALSE(Exists(ProgramCopy()));
}

TEST_F(CountryListCopies, TheProgramCopyIsReadWhileNoMeteoCopyExistsAndNeverWritten)
{
    WriteFile(ProgramCopy(), "JAPAN,81\r\nFRANCE,33\r\n");
    ASSERT_TRUE(importer.LoadCountryList());
    EXPECT_EQ(importer.Countries, (TMap{{"FRANCE", 33}, {"JAPAN", 81}}));

    importer.AddCountry("SPAIN");
    importer.SaveCountryList();
    EXPECT_EQ(ReadFile(MeteoCopy()), "FRANCE,33\r\nJAPAN,81\r\nSPAIN,0\r\n");
    EXPECT_EQ(ReadFile(ProgramCopy()), "JAPAN,81\r\nFRANCE,33\r\n");

    // The next start reads the Meteo copy.
    WriteFile(ProgramCopy(), "ITALY,39\r\n");
    TImporter next;
    ASSERT_TRUE(next.LoadCountryList());
    EXPECT_EQ(next.Countries, (TMap{{"FRANCE", 33}, {"JAPAN", 81}, {"SPAIN", 0}}));
}

TEST_F(CountryListCopies, AnEmptyMeteoCopyStillWinsOverTheProgramCopy)
{
    MakeDirs(folders.Meteo());
    WriteFile(MeteoCopy(), "");
    WriteFile(ProgramCopy(), "JAPAN,81\r\n");
    EXPECT_TRUE(importer.LoadCountryList());
    EXPECT_TRUE(importer.Countries.Empty());
}

TEST_F(CountryListCopies, AnUnreadableMeteoCopyIsNeitherReplacedByTheProgramCopyNorOverwritten)
{
    MakeDirs(folders.Meteo());
    WriteUnreadable(MeteoCopy());
    WriteFile(ProgramCopy(), "FRANCE,33\r\n");
    const auto before = std::filesystem::last_write_time(MeteoCopy());

    EXPECT_FALSE(importer.LoadCountryList());
    EXPECT_TRUE(importer.Countries.Empty());

    for (int click = 0; click < 2; ++click)
    {
        importer.AddCountry("SPAIN");
        importer.SaveCountryList();
    }
    EXPECT_EQ(std::filesystem::file_size(MeteoCopy()), (std::uintmax_t{64} << 20) + 1);
    EXPECT_EQ(std::filesystem::last_write_time(MeteoCopy()), before);
    EXPECT_EQ(ReadFile(ProgramCopy()), "FRANCE,33\r\n");
    EXPECT_EQ(FolderEntries(folders.Meteo()), std::vector<std::string>{"CountryList.dat"});
}

// Two windows on one database: each save keeps what the other saved.
TEST_F(CountryListCopies, ASaveMergesWhatAnotherWindowSavedSince)
{
    MakeDirs(folders.Meteo());
    WriteFile(MeteoCopy(), "JAPAN,81\r\n");
    TImporter first;
    TImporter second;
    ASSERT_TRUE(first.LoadCountryList());
    ASSERT_TRUE(second.LoadCountryList());

    first.AddCountry("FRANCE");
    first.SaveCountryList();
    // Meanwhile the file was edited by hand: its codes stay.
    WriteFile(MeteoCopy(), ReadFile(MeteoCopy()) + "SPAIN,+34\r\n");
    ReplaceLineInFile(MeteoCopy(), "JAPAN,81", "JAPAN,82");
    second.AddCountry("ITALY");
    second.SaveCountryList();

    const TMap all{{"FRANCE", 0}, {"ITALY", 0}, {"JAPAN", 82}, {"SPAIN", 34}};
    EXPECT_EQ(ReadFile(MeteoCopy()), "FRANCE,0\r\nITALY,0\r\nJAPAN,82\r\nSPAIN,34\r\n");
    EXPECT_EQ(second.Countries, all);

    // The first window's next save brings it up to date as well.
    first.SaveCountryList();
    EXPECT_EQ(first.Countries, all);
    EXPECT_EQ(FolderEntries(folders.Meteo()), std::vector<std::string>{"CountryList.dat"});
}

TEST_F(CountryListCopies, ASaveThatCannotMergeWritesNothing)
{
    MakeDirs(folders.Meteo());
    WriteFile(MeteoCopy(), "JAPAN,81\r\n");
    ASSERT_TRUE(importer.LoadCountryList());
    importer.AddCountry("FRANCE");
    {
        // Another program holds the database.
        TFolderLockWaitScope noWait(std::chrono::milliseconds(0));
        testing_support::THeldFolderLock other(folders.Meteo());
        importer.SaveCountryList();
        EXPECT_EQ(ReadFile(MeteoCopy()), "JAPAN,81\r\n");
    }
    // The list can no longer be read: it is not written over.
    WriteUnreadable(MeteoCopy());
    importer.SaveCountryList();
    EXPECT_EQ(std::filesystem::file_size(MeteoCopy()), (std::uintmax_t{64} << 20) + 1);
    EXPECT_EQ(importer.Countries, (TMap{{"FRANCE", 0}, {"JAPAN", 81}}));

    // A dangling link: the database has moved to a disk that is not mounted.
    std::filesystem::remove(MeteoCopy());
    std::filesystem::create_symlink(folders.Root() + "/unmounted/CountryList.dat", MeteoCopy());
    importer.SaveCountryList();
    EXPECT_TRUE(std::filesystem::is_symlink(MeteoCopy()));
    EXPECT_FALSE(Exists(folders.Root() + "/unmounted"));
}

TEST_F(CountryListCopies, AFailedReplacementLeavesTheListAsItWas)
{
    MakeDirs(folders.Meteo());
    for (const auto& fault : testing_support::ReplaceFaults(folders.Meteo(), "CountryList.dat"))
    {
        SCOPED_TRACE(fault.What);
        WriteFile(MeteoCopy(), "JAPAN,81\r\n");
        const auto before = meteo_test::Snapshot(folders.Meteo());
        importer.AddCountry("FRANCE");
        testing_support::TFaultyFileIo io;
        fault.Arm(io);
        {
            TFileIoScope scope(io);
            importer.SaveCountryList();
        }
        EXPECT_EQ(meteo_test::Snapshot(folders.Meteo()), before);
    }
}

// The list never passes what the next start reads: one of exactly the read
// limit is saved, one a byte longer is not.
TEST_F(CountryListCopies, AListIsSavedUpToTheReadLimitAndNoFurther)
{
    MakeDirs(folders.Meteo());
    // 1,024 lines of 64 KiB with their line ends.
    constexpr std::size_t Lines = 1024;
    const auto name = [](std::size_t i, std::size_t length)
    {
        AnsiString text = "N" + std::to_string(10000 + i);
        text.resize(length, 'x');
        return text;
    };
    for (std::size_t i = 0; i < Lines; ++i)
        importer.AddCountry(name(i, 64 * 1024 - 4));
    importer.SaveCountryList();
    EXPECT_EQ(std::filesystem::file_size(MeteoCopy()), MaxFileRead);

    TImporter longer;
    ASSERT_TRUE(longer.LoadCountryList());
    longer.AddCountry("Z");
    longer.SaveCountryList();
    EXPECT_EQ(std::filesystem::file_size(MeteoCopy()), MaxFileRead);
    ASSERT_TRUE(longer.LoadCountryList());
    EXPECT_FALSE(longer.Countries.Find("Z").has_value());
}

TEST_F(CountryListCopies, AWritableListInAReadOnlyMeteoFolderIsSavedInPlace)
{
    // As an ordinary user: root may write into any folder.
    MakeDirs(folders.Meteo());
    WriteFile(MeteoCopy(), "JAPAN,81\r\n");
    ASSERT_TRUE(importer.LoadCountryList());
    importer.AddCountry("FRANCE");
    testing_support::GiveToOrdinaryUser(folders.Root());
    ASSERT_EQ(::chmod(folders.Meteo().c_str(), 0555), 0);
    EXPECT_TRUE(testing_support::RunAsOrdinaryUser(
        [&]
        {
            importer.SaveCountryList();
            return true;
        }));
    EXPECT_EQ(ReadFile(MeteoCopy()), "FRANCE,0\r\nJAPAN,81\r\n");

    // A list the user may not write is left as it is.
    ASSERT_EQ(::chmod(MeteoCopy().c_str(), 0444), 0);
    importer.AddCountry("SPAIN");
    EXPECT_TRUE(testing_support::RunAsOrdinaryUser(
        [&]
        {
            importer.SaveCountryList();
            return true;
        }));
    EXPECT_EQ(ReadFile(MeteoCopy()), "FRANCE,0\r\nJAPAN,81\r\n");
    EXPECT_EQ(FolderEntries(folders.Meteo()), std::vector<std::string>{"CountryList.dat"});
}

TEST_F(CountryListCopies, AMeteoCopyThatIsAFolderLetsTheProgramCopyBeReadAndIsKept)
{
    MakeDirs(MeteoCopy());
    WriteFile(ProgramCopy(), "FRANCE,33\r\n");
    ASSERT_TRUE(importer.LoadCountryList());
    EXPECT_EQ(importer.Countries, (TMap{{"FRANCE", 33}}));
    importer.SaveCountryList();
    EXPECT_TRUE(std::filesystem::is_directory(MeteoCopy()));
}

// A few MiB of line ends, of commas or of short names are read within four
// times their size and 16 MiB: lines and fields are not kept as strings, nor
// the whole file, and a name costs little more than its bytes.
TEST(CountryListRead, HostileFilesReadWithinTheirSize)
{
    if (!testing_support::AddressSpaceLimitWorks())
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    constexpr std::size_t Size = std::size_t{4} << 20;
    const struct
    {
        const char* Name;
        std::string Text;
        TMap Expected;
    } cases[] = {
        {"line ends", std::string(Size, '\n'), {}},
        {"commas", std::string(Size, ',') + "\r\nJAPAN,81\r\n", {{"", 0}, {"JAPAN", 81}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        WriteFile(dir / "CountryList.dat", c.Text);
        EXPECT_EQ(testing_support::AnswerWithin(testing_support::ReadBudget(c.Text.size()),
                                                [&]
                                                {
                                                    TImporter importer;
                                                    return importer.ReadCountryList(
                                                               dir / "CountryList.dat") &&
                                                           importer.Countries == c.Expected;
                                                }),
                  true);
    }

    std::string names;
    int count = 0;
    while (names.size() < 2 * Size)
        names += "C" + std::to_string(count++) + ",1\r\n";
    TempDir dir;
    WriteFile(dir / "CountryList.dat", names);
    EXPECT_EQ(testing_support::AnswerWithin(
                  testing_support::ReadBudget(names.size()),
                  [&]
                  {
                      TImporter importer;
                      return importer.ReadCountryList(dir / "CountryList.dat") &&
                             importer.Countries.Count() == static_cast<std::size_t>(count) &&
                             importer.Countries.Find("C0") == 1 &&
                             importer.Countries.Find("C" + std::to_string(count - 1)) == 1;
                  }),
              true)
        << count << " short names";
}

} // namespace
