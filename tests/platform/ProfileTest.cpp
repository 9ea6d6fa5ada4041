#include "platform/Profile.h"

#include "platform/CodePage.h"
#include "platform/IniFiles.h"
#include "support/OrdinaryUser.h"
#include "support/AddressSpace.h"
#include "support/ScopedCodePage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using testing_support::Exists;
using testing_support::MakeDirs;
using testing_support::ReadFile;
using testing_support::ScopedCodePage;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace
{

// Each test starts without parsed files of earlier tests.
class Profile : public testing::Test
{
protected:
    void SetUp() override { ClearProfileCache(); }
    void TearDown() override { ClearProfileCache(); }
};

std::string Read(const std::string& section, const std::string& key, const std::string& file,
                 const char* defaultValue = "dflt", DWORD size = 256)
{
    char buffer[512];
    const DWORD copied =
        GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue, buffer, size,
                                 file.c_str());
    EXPECT_EQ(copied, std::string(buffer).size());
    return std::string(buffer, copied);
}

// One file with everything the catalogues meet, in CR LF and LF lines.
std::string CatalogueFixture()
{
    std::string x254(254, 'x');
    return "; comment at the top\r\n"
           "[Message]\r\n"
           "None=\r\n"
           "InvalidHeader=Header broken\n"
           "SixteenCharKeyXY=sixteen\r\n"
           "SUnknownExtension=seventeen\r\n"
           "SMsgDlgInformation=eighteen\r\n"
           "  Padded \t=  padded value \t\r\n"
           "Tabbed\t=\ttabbed\n"
           "Quoted=\"  in quotes  \"\r\n"
           "Single='single'\r\n"
           "Mixed=\"mixed'\r\n"
           "Lone=\"\r\n"
           "Open=\"open\r\n"
           "Pair=\"\"\r\n"
           "Inner=\"a\" \"b\"\r\n"
           "a=b=c\r\n"
           "Dup=first\r\n"
           "dup=second\r\n"
           "; Hidden=comment\r\n"
           "   ;Indented=comment\r\n"
           "no equals sign here\r\n"
           "Table=\x95\x5C\r\n"
           "Next=after\r\n" +
           std::string("Nul=ab\0cd\r\n", 11) + std::string("Ke\0y=nul key\r\n", 14) +
           "Len254=" + x254 + "\r\n"
           "Len255=" + x254 + "y\r\n"
           "Len256=" + x254 + "yz\r\n"
           "Len300=" + std::string(300, 'w') + "\r\n"
           "Kanji255=" + x254 + "\x82\xA0tail\r\n"
           "CrOnly=one\rAfterCr=two\r\n"
           "\r\n"
           "[\x83\x5DN]\r\n"
           "Katakana=found\r\n"
           "[ MONTH ]\n"
           "jan = Januar\n"
           "[Message]\r\n"
           "Dup=third\r\n"
           "Late=never\r\n"
           "[Last]\r\n"
           "End=no line end";
}

struct TReadCase
{
    const char* Name;
    const char* Section;
    const char* Key;
    std::string Expected;
};

void PrintTo(const TReadCase& c, std::ostream* os)
{
    *os << c.Name;
}


const TReadCase ReadCases[] = {
    {"EmptyValue", "Message", "None             ", ""},
    {"PaddedKeyFindsBareKey", "Message", "InvalidHeader    ", "Header broken"},
    {"CaseIgnored", "MESSAGE", "invalidheader", "Header broken"},
    {"Key16Padded", "Message", "SixteenCharKeyXY ", "sixteen"},
    {"Key17Unpadded", "Message", "SUnknownExtension", "seventeen"},
    {"Key18Unpadded", "Message", "SMsgDlgInformation", "eighteen"},
    {"PaddedInFile", "Message", "padded", "padded value"},
    {"TabsAround", "Message", "\tTabbed\t", "tabbed"},
    {"DoubleQuotesDropped", "Message", "Quoted", "  in quotes  "},
    {"SingleQuotesDropped", "Message", "Single", "single"},
    {"MixedQuotesKept", "Message", "Mixed", "\"mixed'"},
    {"LoneQuoteKept", "Message", "Lone", "\""},
    {"UnmatchedQuoteKept", "Message", "Open", "\"open"},
    {"EmptyQuotes", "Message", "Pair", ""},
    {"OuterPairOnly", "Message", "Inner", "a\" \"b"},
    {"SplitAtFirstEquals", "Message", "a", "b=c"},
    {"FirstDuplicateKey", "Message", "Dup", "first"},
    {"FirstDuplicateSection", "Message", "Late", "dflt"},
    {"CommentLine", "Message", "; Hidden", "dflt"},
    {"IndentedComment", "Message", ";Indented", "dflt"},
    {"LineWithoutEquals", "Message", "no equals sign here", "dflt"},
    {"TrailByteBackslash", "Message", "Table", "\x95\x5C"},
    {"NextLineAfterBackslash", "Message", "Next", "after"},
    {"ValueStopsAtNul", "Message", "Nul", "ab"},
    {"KeyStopsAtNul", "Message", "Ke", "nul key"},
    {"Value254", "Message", "Len254", std::string(254, 'x')},
    {"Value255", "Message", "Len255", std::string(254, 'x') + "y"},
    {"Value256Cut", "Message", "Len256", std::string(254, 'x') + "y"},
    {"Value300Cut", "Message", "Len300", std::string(255, 'w')},
    {"DoubleByteAcross255", "Message", "Kanji255", std::string(254, 'x')},
    {"LoneCrEndsLine", "Message", "CrOnly", "one"},
    {"AfterLoneCr", "Message", "AfterCr", "two"},
    {"SectionTrailByteBracket", "\x83\x5DN", "Katakana", "found"},
    {"SectionTrimmedAndFolded", "Month", "Jan", "Januar"},
    {"LastLineWithoutEnd", "Last", "End", "no line end"},
    {"MissingKey", "Message", "Absent", "dflt"},
    {"MissingSection", "Absent", "None", "dflt"},
};

class ProfileRead : public Profile, public testing::WithParamInterface<TReadCase>
{
};

TEST_P(ProfileRead, ReadsTheCatalogueFixture)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    TempDir dir;
    WriteFile(dir / "lang.ini", CatalogueFixture());
    const TReadCase& c = GetParam();
    EXPECT_EQ(Read(c.Section, c.Key, dir / "lang.ini"), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileRead, testing::ValuesIn(ReadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Only letters fold: A and Z match a and z, the bytes 0x20 beside them ("@"
// and "`", "[" and "{") do not, nor does a CP932 character whose second byte
// is a capital letter match the one with the small letter. Names of up to
// seventeen bytes, since names are compared eight bytes at a time. Each key
// is the first of its section and is read twice: by the first read of the
// section and again once the section's keys are indexed.
TEST_F(Profile, OnlyLettersFoldInNames)
{
    const std::string file = "[Letters]\r\nAZaz=az\r\n"
                             "[Eight]\r\nABCDEFGZ=eight\r\n"
                             "[Long]\r\nABCDEFGHIJKLMNOPZ=seventeen\r\n"
                             "[At]\r\n@Key=at\r\n"
                             "[AtLong]\r\n@ABCDEFGH=at long\r\n"
                             "[Bracket]\r\nx[Key=bracket\r\n"
                             "[@Section]\r\nKey=at section\r\n"
                             "[[Section]\r\nKey=bracket section\r\n"
                             "[Kana]\r\n\x83\x41=trail A\r\n\x83\x61=trail a\r\n"
                             "[KanaLong]\r\nabcdefg\x83\x41=long A\r\nabcdefg\x83\x61=long a\r\n"
                             "[\x83\x41]\r\nKey=section A\r\n";
    const struct
    {
        const char* Section;
        const char* Key;
        const char* Expected;
        bool Cp932Only;
    } cases[] = {
        {"letters", "azaz", "az", false},
        {"LETTERS", "AZAZ", "az", false},
        {"eight", "abcdefgz", "eight", false},
        {"long", "abcdefghijklmnopz", "seventeen", false},
        {"At", "@KEY", "at", false},
        {"At", "`key", "dflt", false},
        {"AtLong", "@abcdefgh", "at long", false},
        {"AtLong", "`abcdefgh", "dflt", false},
        {"Bracket", "X[KEY", "bracket", false},
        {"Bracket", "x{key", "dflt", false},
        {"@SECTION", "Key", "at section", false},
        {"`Section", "Key", "dflt", false},
        {"[section", "Key", "bracket section", false},
        {"{Section", "Key", "dflt", false},
        {"Kana", "\x83\x41", "trail A", true},
        {"Kana", "\x83\x61", "trail a", true},
        {"KanaLong", "ABCDEFG\x83\x41", "long A", true},
        {"KanaLong", "abcdefg\x83\x61", "long a", true},
        {"\x83\x41", "Key", "section A", true},
        {"\x83\x61", "Key", "dflt", true},
    };
    for (const TCodePage codePage : {TCodePage::Utf8, TCodePage::Cp932})
    {
        ScopedCodePage scoped(codePage);
        TempDir dir;
        WriteFile(dir / "lang.ini", file);
        for (const auto& c : cases)
        {
            if (c.Cp932Only && codePage != TCodePage::Cp932)
                continue;
            SCOPED_TRACE(testing::PrintToString(std::string(c.Section)) + " " +
                         testing::PrintToString(std::string(c.Key)) +
                         (codePage == TCodePage::Cp932 ? " CP932" : " UTF-8"));
            ClearProfileCache();
            EXPECT_EQ(Read(c.Section, c.Key, dir / "lang.ini"), c.Expected);
            EXPECT_EQ(Read(c.Section, c.Key, dir / "lang.ini"), c.Expected);
            EXPECT_EQ(TMemIniFile(dir / "lang.ini").ReadString(c.Section, c.Key, "dflt"), c.Expected);
        }
    }
}

TEST_F(Profile, Utf8CharacterAcross255IsNotSplit)
{
    ScopedCodePage utf8(TCodePage::Utf8);
    TempDir dir;
    WriteFile(dir / "lang.ini", "[S]\nK=" + std::string(254, 'x') + "\xC3\xA9z\n");
    EXPECT_EQ(Read("S", "K", dir / "lang.ini"), std::string(254, 'x'));
}

TEST_F(Profile, DefaultComesBackAsPassed)
{
    TempDir dir;
    WriteFile(dir / "lang.ini", "[S]\nK=v\n");
    MakeDirs(dir / "folder.ini");
    EXPECT_EQ(Read("S", "Absent", dir / "lang.ini", "  keep \"this\"  "), "  keep \"this\"  ");
    EXPECT_EQ(Read("S", "K", dir / "missing.ini", " d "), " d ");
    EXPECT_EQ(Read("S", "K", dir / "folder.ini", "d"), "d");
    EXPECT_EQ(Read("S", "K", dir / "lang.ini", "d", 1), "");
    EXPECT_EQ(Read("S", "Absent", dir / "lang.ini", std::string(300, 'd').c_str()),
              std::string(255, 'd'));
}

TEST_F(Profile, UnconvertibleNameReadsAsMissingAndIsNotWritten)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    TempDir dir;
    const std::string name = dir.Path() + "/\xFF.ini";
    EXPECT_EQ(Read("S", "K", name), "dflt");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "v", name.c_str()));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(Profile, IntegerTable)
{
    TempDir dir;
    WriteFile(dir / "n.ini", "[EcoGraph]\n"
                             "RefundmentUnit_int=500\n"
                             "Negative=-7\n"
                             "Plus=+12\n"
                             "Trailing=42abc\n"
                             "Letters=abc\n"
                             "SignOnly=-\n"
                             "Blanks=  17  \n"
                             "Quoted=\"33\"\n"
                             "Hex=0x1F\n"
                             "Empty=\n"
                             "Max=4294967295\n"
                             "Wraps=4294967296\n"
                             "Huge=99999999999999999999\n"
                             "BelowMin=-2147483649\n");
    const struct
    {
        const char* Key;
        UINT Expected;
    } cases[] = {
        {"RefundmentUnit_int", 500u},
        {"Negative", 4294967289u},
        {"Plus", 12u},
        {"Trailing", 42u},
        {"Letters", 0u},
        {"SignOnly", 0u},
        {"Blanks", 17u},
        {"Quoted", 33u},
        {"Hex", 0u},
        {"Empty", 1000u},
        {"Max", 4294967295u},
        {"Wraps", 0u},
        {"Huge", 1661992959u},
        {"BelowMin", 2147483647u},
        {"Absent", 1000u},
    };
    const std::string file = dir / "n.ini";
    for (const auto& c : cases)
    {
        EXPECT_EQ(GetPrivateProfileIntA("EcoGraph", c.Key, 1000, file.c_str()), c.Expected)
            << c.Key;
    }
    EXPECT_EQ(GetPrivateProfileIntA("Other", "Negative", -1, file.c_str()), 0xFFFFFFFFu);
    EXPECT_EQ(GetPrivateProfileIntA("EcoGraph", "Negative", 5, (dir / "none.ini").c_str()), 5u);
}

TEST_F(Profile, WriteReplacesOneLineAndKeepsEveryOther)
{
    TempDir dir;
    const std::string before = "; settings\r\n"
                               "[Language]\r\n"
                               "  directory =  Lang/\r\n"
                               "odd line\n"
                               "File=default.ini\r\n"
                               "\r\n"
                               "[Other]\rKey=x";
    WriteFile(dir / "s.ini", before);
    const std::string file = dir / "s.ini";
    EXPECT_TRUE(WritePrivateProfileStringA("Language", "Directory        ", "Texts/", file.c_str()));
    EXPECT_EQ(ReadFile(file), "; settings\r\n"
                              "[Language]\r\n"
                              "Directory=Texts/\r\n"
                              "odd line\n"
                              "File=default.ini\r\n"
                              "\r\n"
                              "[Other]\rKey=x");
}

TEST_F(Profile, WriteAddsKeysAndSections)
{
    TempDir dir;
    const std::string file = dir / "s.ini";
    WriteFile(file, "[A]\nk=1\n\n[B]\nlast=2");
    EXPECT_TRUE(WritePrivateProfileStringA("a", "New", "n", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("B", "More", "m", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("C", "Key", "c", file.c_str()));
    EXPECT_EQ(ReadFile(file), "[A]\nk=1\nNew=n\n\n[B]\nlast=2\nMore=m\n[C]\nKey=c\n");

    const std::string fresh = dir / "fresh.ini";
    EXPECT_TRUE(WritePrivateProfileStringA("Message", "InvalidHeader    ", "bad", fresh.c_str()));
    EXPECT_EQ(ReadFile(fresh), "[Message]\r\nInvalidHeader=bad\r\n");
    EXPECT_EQ(Read("Message", "InvalidHeader    ", fresh), "bad");
}

TEST_F(Profile, WrittenValueStaysOnOneLine)
{
    TempDir dir;
    const std::string file = dir / "s.ini";
    const std::string longText(3000, 'L');
    EXPECT_TRUE(WritePrivateProfileStringA("S", "Lines", "one\r\ntwo\nthree\rfour", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("S", "Long", longText.c_str(), file.c_str()));
    EXPECT_EQ(ReadFile(file), "[S]\r\nLines=one\\ntwo\\nthreefour\r\nLong=" + longText + "\r\n");
}

TEST_F(Profile, NamesThatWouldNotReadBackAreRefused)
{
    TempDir dir;
    const std::string file = dir / "s.ini";
    WriteFile(file, "[S]\nk=v\n");
    const struct
    {
        const char* Section;
        const char* Key;
    } refused[] = {
        {"S", "a=b"}, {"S", "[x"}, {"S", ";x"}, {"S", "a\nb"}, {"S\r", "k"}, {"a]b", "k"},
    };
    for (const auto& c : refused)
    {
        EXPECT_FALSE(WritePrivateProfileStringA(c.Section, c.Key, "w", file.c_str())) << c.Key;
    }
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", nullptr, file.c_str()));
    EXPECT_EQ(ReadFile(file), "[S]\nk=v\n");
}

TEST_F(Profile, WriteWhereAFolderIsFailsAndCreatesNothing)
{
    TempDir dir;
    MakeDirs(dir / "lang.ini");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "v", (dir / "lang.ini").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "lang.ini"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "lang.ini"));
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "v", (dir / "missing/lang.ini").c_str()));
    EXPECT_FALSE(Exists(dir / "missing"));
    WriteFile(dir / "file", "x");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "v", (dir / "file/lang.ini").c_str()));
    EXPECT_EQ(ReadFile(dir / "file"), "x");
}

TEST_F(Profile, WriteHonoursTheFile)
{
    struct Case
    {
        const char* What;
        int FileMode;
        int FolderMode;
        bool Answer;
    };
    // Permission cases: the writes run as an ordinary user, since root may
    // write anything.
    const Case cases[] = {
        {"read-only file", 0444, 0755, false},
        {"writable file in a read-only folder, written in place", 0640, 0555, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.What);
        TempDir dir;
        const std::string folder = dir / "Lang";
        const std::string file = folder + "/default.ini";
        MakeDirs(folder);
        WriteFile(file, "[S]\nK=old\n");
        ASSERT_EQ(chmod(file.c_str(), static_cast<mode_t>(c.FileMode)), 0);
        testing_support::GiveToOrdinaryUser(dir.Path());
        ASSERT_EQ(chmod(folder.c_str(), static_cast<mode_t>(c.FolderMode)), 0);
        EXPECT_EQ(testing_support::RunAsOrdinaryUser(
                      [&] { return WritePrivateProfileStringA("S", "K", "new", file.c_str()); }),
                  c.Answer);
        EXPECT_EQ(ReadFile(file), c.Answer ? "[S]\nK=new\n" : "[S]\nK=old\n");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                                std::filesystem::directory_iterator()),
                  1);
    }

    // A link to the language file: the file is written and the link stays.
    TempDir dir;
    MakeDirs(dir / "shared");
    WriteFile(dir / "shared/japanese.ini", "[S]\nK=old\n");
    std::filesystem::create_symlink("shared/japanese.ini", dir / "default.ini");
    EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "new", (dir / "default.ini").c_str()));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "default.ini"));
    EXPECT_EQ(ReadFile(dir / "shared/japanese.ini"), "[S]\nK=new\n");
    EXPECT_EQ(Read("S", "K", dir / "default.ini"), "new");
}

// A sparse file over the read limit: it exists but cannot be read.
void MakeOversizeFile(const std::string& path, const std::string& head)
{
    WriteFile(path, head);
    ASSERT_EQ(truncate(path.c_str(), (off_t{64} << 20) + 1), 0);
}

TEST_F(Profile, UnreadableFileIsNeitherReadNorOverwritten)
{
    TempDir dir;
    const std::string file = dir / "big.ini";
    MakeOversizeFile(file, "[S]\nK=v\n");
    EXPECT_EQ(Read("S", "K", file), "dflt");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "w", file.c_str()));
    EXPECT_EQ(std::filesystem::file_size(file), (std::uintmax_t{64} << 20) + 1);
    std::string head(8, '\0');
    std::FILE* in = std::fopen(file.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(std::fread(head.data(), 1, head.size(), in), head.size());
    std::fclose(in);
    EXPECT_EQ(head, "[S]\nK=v\n");
}

// Sets the modification time back to what it was, so that only the content
// tells the two versions apart.
void RewriteKeepingIdentity(const std::string& path, const std::string& sameSizeContent)
{
    struct stat before{};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, sameSizeContent.data(), sameSizeContent.size(), 0),
              static_cast<ssize_t>(sameSizeContent.size()));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
}

TEST_F(Profile, FileIsParsedOncePerVersion)
{
    TempDir dir;
    const std::string file = dir / "lang.ini";
    WriteFile(file, "[S]\nK=old\n");
    EXPECT_EQ(Read("S", "K", file), "old");
    RewriteKeepingIdentity(file, "[S]\nK=new\n");
    for (int i = 0; i < 292; ++i)
    {
        ASSERT_EQ(Read("S", "K", file), "old");
    }
    ClearProfileCache();
    EXPECT_EQ(Read("S", "K", file), "new");
}

TEST_F(Profile, ChangedFileIsReadAnew)
{
    TempDir dir;
    const std::string file = dir / "lang.ini";
    WriteFile(file, "[S]\nK=old\n");
    EXPECT_EQ(Read("S", "K", file), "old");
    WriteFile(file, "[S]\nK=longer\n");
    EXPECT_EQ(Read("S", "K", file), "longer");

    // Same size, other modification time.
    WriteFile(file, "[S]\nK=bigger\n");
    const auto later = std::filesystem::last_write_time(file) + std::chrono::seconds(5);
    std::filesystem::last_write_time(file, later);
    EXPECT_EQ(Read("S", "K", file), "bigger");

    // A write of this layer is seen by the next read.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "viaapi", file.c_str()));
    EXPECT_EQ(Read("S", "K", file), "viaapi");
    TMemIniFile ini(file);
    ini.WriteString("S", "K", "viaini");
    ini.UpdateFile();
    EXPECT_EQ(Read("S", "K", file), "viaini");
}

TEST_F(Profile, ReadRunSeesOneVersionOfAFile)
{
    TempDir dir;
    const std::string file = dir / "lang.ini";
    WriteFile(file, "[S]\nK=old\n");
    {
        TProfileReadRun run;
        EXPECT_EQ(Read("S", "K", file), "old");
        WriteFile(file, "[S]\nK=changed on disk\n");
        EXPECT_EQ(Read("S", "K", file), "old");
        // Named with the other separator, it is still the file of this run.
        EXPECT_EQ(Read("S", "K", dir.Path() + "\\lang.ini"), "old");
        EXPECT_EQ(Read("S", "K", file), "old");
        {
            TProfileReadRun nested;
        }
        EXPECT_EQ(Read("S", "K", file), "old");
        // A write of this layer is seen at once.
        EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "viaapi", file.c_str()));
        EXPECT_EQ(Read("S", "K", file), "viaapi");
        WriteFile(file, "[S]\nK=changed again\n");
    }
    EXPECT_EQ(Read("S", "K", file), "changed again");

    // A later run does not trust what an earlier one found.
    WriteFile(file, "[S]\nK=between runs\n");
    TProfileReadRun later;
    EXPECT_EQ(Read("S", "K", file), "between runs");
}

// A UTF-8 byte-order mark before the first line, as an editor saves it, is
// skipped under either code page; anywhere else it is text. Writing keeps it.
TEST_F(Profile, AByteOrderMarkAtTheStartIsSkipped)
{
    const std::string bom = "\xEF\xBB\xBF";
    for (const TCodePage codePage : {TCodePage::Utf8, TCodePage::Cp932})
    {
        ScopedCodePage scoped(codePage);
        SCOPED_TRACE(codePage == TCodePage::Cp932 ? "CP932" : "UTF-8");
        TempDir dir;
        WriteFile(dir / "bom.ini", bom + "[Region]\r\nEurope=Europa\r\n");
        WriteFile(dir / "indented.ini", bom + "  [Region]\nEurope=Europa\n");
        WriteFile(dir / "second.ini", "[Region]\r\n" + bom + "[Message]\r\nNone=x\r\n");
        WriteFile(dir / "twice.ini", bom + bom + "[Region]\r\nEurope=Europa\r\n");
        EXPECT_EQ(Read("Region", "Europe", dir / "bom.ini"), "Europa");
        EXPECT_EQ(Read("Region", "Europe", dir / "indented.ini"), "Europa");
        EXPECT_EQ(Read("Message", "None", dir / "second.ini"), "dflt");
        EXPECT_EQ(Read("Region", "Europe", dir / "twice.ini"), "dflt");
        EXPECT_EQ(TMemIniFile(dir / "bom.ini").ReadString("region", "EUROPE", "dflt"), "Europa");

        ASSERT_TRUE(WritePrivateProfileStringA("Region", "Asia", "Asien", (dir / "bom.ini").c_str()));
        EXPECT_EQ(ReadFile(dir / "bom.ini"), bom + "[Region]\r\nEurope=Europa\r\nAsia=Asien\r\n");
    }
}

// A few MiB of section lines, of key lines of one name or of keys each of
// its own are read, by the profile functions and then by TMemIniFile as at a
// start, within four times their size and 16 MiB.
TEST_F(Profile, HostileFilesReadWithinTheirSize)
{
    if (!testing_support::AddressSpaceLimitWorks())
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    constexpr std::size_t Size = std::size_t{4} << 20;
    std::string keys = "[S]\r\n";
    for (int i = 0; keys.size() < Size; ++i)
        keys += "K" + std::to_string(i) + "=\r\n";
    const struct
    {
        const char* Name;
        std::string Text;
        const char* Section;
        const char* Key;
        const char* Expected;
    } cases[] = {
        {"section lines", [] {
             std::string text;
             while (text.size() < Size)
                 text += "[\n";
             return text;
         }(), "", "K", "dflt"},
        {"key lines of one name", "[S]\n" + [] {
             std::string text;
             while (text.size() < Size)
                 text += "=\n";
             return text;
         }(), "S", "", ""},
        {"keys of their own", keys, "S", "K1000", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ClearProfileCache();
        TempDir dir;
        WriteFile(dir / "lang.ini", c.Text);
        EXPECT_EQ(testing_support::AnswerWithin(
                      testing_support::ReadBudget(c.Text.size()),
                      [&] {
                          char buffer[256];
                          GetPrivateProfileStringA(c.Section, c.Key, "dflt", buffer, sizeof buffer,
                                                   (dir / "lang.ini").c_str());
                          const TMemIniFile ini(dir / "lang.ini");
                          return std::string(buffer) == c.Expected &&
                                 ini.ReadString(c.Section, c.Key, "dflt") == c.Expected;
                      }),
                  true);
    }
}

} // namespace
