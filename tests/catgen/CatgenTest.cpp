// The catalogue generator: the faults that must stop the build, the table's
// escapes and key padding, and Brisvane's catalogue against its golden copy.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Passed to posix_spawn so that the generator runs with the test's own environment.
extern char** environ;

namespace
{

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

struct TRun
{
    // Stays -1 when the spawn fails or the child does not exit normally.
    int Status = -1;
    std::string Errors;
};

// CATGEN is placed first as argv[0]. The argv entries point into the strings of args, which live
// until this function returns, and posix_spawn needs the trailing null.
TRun RunCatgen(const TempDir& dir, std::vector<std::string> args)
{
    args.insert(args.begin(), CATGEN);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const std::string errorsPath = dir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File descriptor 2 of the child is opened onto stderr.txt and truncated, so Errors holds only
    // this run's messages.
    posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    TRun run;
    // When the spawn fails, Status stays -1, and Errors is still read from whatever the file
    // holds.
    if (posix_spawn(&pid, CATGEN, &actions, nullptr, argv.data(), environ) == 0)
    {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal counts as -1, which no test expects.
        run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.Errors = ReadFile(errorsPath);
    return run;
}

const std::string Header = "section\tkey\troutine\tdefault\n";

// Runs the generator on a table; the generated source when it succeeds.
TRun Generate(const TempDir& dir, const std::string& rows, std::vector<std::string> extra = {},
              std::string* source = nullptr)
{
    WriteFile(dir / "table.tsv", Header + rows);
    std::vector<std::string> args = {"catalogue",           "--table",  dir / "table.tsv",
                                     "--class",             "Ondrel_TIni", "--name",
                                     "T",                   "--header", dir / "Ondrel_TIni.h",
                                     "--source",            dir / "Ondrel_TIni.cpp"};
    args.insert(args.end(), extra.begin(), extra.end());
    TRun run = RunCatgen(dir, args);
    // The source is read only on success; on failure *source is left as it was.
    if (source && run.Status == 0)
        *source = ReadFile(dir / "Ondrel_TIni.cpp");
    return run;
}

TEST(CatgenTest, BrisvaneCatalogueMatchesItsGoldenCopy)
{
    // Order of sections and keys, the padded keys and the bytes of both code
    // pages, as the build generated them.
    const std::string golden = std::string(TEST_SOURCE_DIR) + "/catgen/golden/";
    EXPECT_EQ(ReadFile(std::string(BRISVANE_GENERATED) + "/Ondrel_BrisvaneIni.h"),
              ReadFile(golden + "Ondrel_BrisvaneIni.h.golden"));
    EXPECT_EQ(ReadFile(std::string(BRISVANE_GENERATED) + "/Ondrel_BrisvaneIni.cpp"),
              ReadFile(golden + "Ondrel_BrisvaneIni.cpp.golden"));
}

TEST(CatgenTest, FaultsInATableFailWithTheirLine)
{
    // 128 repetitions, one byte past the 255 that the last test shows being accepted.
    std::string kana128;
    for (int i = 0; i < 128; ++i)
        kana128 += "\xE3\x81\x82"; // 2 bytes each in CP932: 256 in all
    struct TCase
    {
        const char* Name;
        std::string Rows;
        std::vector<std::string> Extra;
        std::string Message;
    };
    // Each case supplies its rows, any extra flags and a piece of the expected message. "section
    // again" shows that sections are matched without regard to case and must not come back after
    // another section, and "key again" shows that keys are matched without regard to case too.
    const std::vector<TCase> cases = {
        {"three cells", "A\tk\tstring\n", {}, ":2: has 3 cells, not 4"},
        {"five cells", "A\tk\tstring\tx\ty\n", {}, ":2: has 5 cells, not 4"},
        {"other escape", "A\tk\tstring\ta\\x41b\n", {}, ":2: the escape \\x41"},
        {"escaped NUL", "A\tk\tstring\t\\x00\n", {}, ":2: the escape \\x00"},
        {"raw CR", "A\tk\tstring\tx\r\n", {}, ":2: holds a raw CR"},
        {"section again", "A\tk\tstring\tx\nB\tk\tstring\tx\na\tj\tstring\tx\n", {},
         ":4: section \"a\" repeats the section of line 2"},
        {"key again", "A\tKey\tstring\tx\nA\tKEY\tstring\ty\n", {},
         ":3: key \"KEY\" repeats the key of line 2"},
        {"hyphen in key", "A\tno-key\tstring\tx\n", {}, "holds a character other than"},
        {"digit first", "A\t1st\tstring\tx\n", {}, "begins with a digit"},
        {"keyword", "A\tclass\tstring\tx\n", {}, "is a C++ keyword"},
        {"macro", "A\tNULL\tstring\tx\n", {}, "is a C++ keyword or a macro name"},
        {"reserved", "A\t_Key\tstring\tx\n", {}, "reserved to the compiler"},
        {"empty key", "A\t\tstring\tx\n", {}, "key \"\" is empty"},
        {"bad section", "A B\tk\tstring\tx\n", {}, "section name \"A B\""},
        {"member of the class", "Load\tk\tstring\tx\n", {}, "taken by the catalogue class"},
        {"routine", "A\tk\ttext\tx\n", {}, "routine \"text\""},
        {"not CP932", "A\tk\tstring\t\xF0\x9F\x98\x80\n", {}, "does not encode in CP932"},
        // iconv would put a backslash in place of the yen sign, and the
        // fullwidth tilde in place of the wave dash.
        {"yen sign", "A\tk\tstring\tx\xC2\xA5y\n", {}, ":2: default does not encode in CP932"},
        {"wave dash", "A\tk\tstring\t\xE3\x80\x9C\n", {}, ":2: default does not encode in CP932"},
        {"256 bytes in CP932", "A\tk\tstring\t" + kana128 + "\n", {}, "256 bytes in CP932"},
        {"integer text", "A\tn_int\tinteger\t12a\n", {}, "is not a 32-bit decimal number"},
        {"integer too big", "A\tn_int\tinteger\t2147483648\n", {}, "is not a 32-bit decimal"},
        {"integer key", "A\tn\tinteger\t1\n", {}, "integer entry's key must end in _int"},
        {"text _int key", "A\tn_int\tstring\t1\n", {}, "ending in _int must be an integer"},
        {"entry count", "A\tk\tstring\tx\n", {"--entries", "2"}, "has 1 entries, expected 2"},
        {"integer count", "A\tk\tstring\tx\n", {"--integers", "1"}, "has 0 integer entries"},
        {"section count", "A\tk\tstring\tx\n", {"--sections", "A:1,B:1"}, "has 1 sections, expected 2"},
        {"section order", "B\tk\tstring\tx\nA\tk\tstring\tx\n", {"--sections", "A:1,B:1"},
         "section 1 is \"B\", expected \"A\""},
        {"section size", "A\tk\tstring\tx\nA\tj\tstring\tx\n", {"--sections", "A:1"},
         "section \"A\" has 2 entries, expected 1"},
    };
    // Every case gets a fresh directory, so a source file left over from one case cannot satisfy
    // another.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        const TRun run = Generate(dir, c.Rows, c.Extra);
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Errors.find(c.Message), std::string::npos) << run.Errors;
        // A failing table must leave no generated source behind.
        EXPECT_FALSE(testing_support::Exists(dir / "Ondrel_TIni.cpp"));
    }
}

TEST(CatgenTest, BadHeaderIsRefused)
{
    TempDir dir;
    WriteFile(dir / "table.tsv", "section\tkey\tdefault\nA\tk\tx\n");
    // Called directly, because Generate would write the valid header in front of the rows.
    const TRun run = RunCatgen(dir, {"catalogue", "--table", dir / "table.tsv", "--class", "C",
                                     "--name", "C", "--header", dir / "C.h", "--source",
                                     dir / "C.cpp"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Errors.find(":1: the header line"), std::string::npos) << run.Errors;
}

TEST(CatgenTest, CellsAreLiteralButForTheFourEscapes)
{
    TempDir dir;
    std::string source;
    // Hex digits in either case; "\n" and other backslashes stay as written;
    // leading and trailing blanks count.
    const TRun run = Generate(dir, "A\tk\tstring\t a\\x09b\\x0Ac\\x0dd\\x5Ce\\x5ce\\nf\\x5g\\q \n",
                              {}, &source);
    ASSERT_EQ(run.Status, 0) << run.Errors;
    // The generated source writes these bytes as octal escapes; this ASCII default is followed by
    // nullptr, whereas the next test's non-ASCII default is followed by a second, CP932 string.
    EXPECT_NE(source.find("\" a\\011b\\012c\\015d\\134e\\134e\\134nf\\134x5g\\134q \", nullptr}"),
              std::string::npos)
        << source;
}

TEST(CatgenTest, KeysArePaddedTo17AndOutputIsAscii)
{
    TempDir dir;
    std::string source;
    // Keys of 16, 17 and 18 characters: only the 16-character key gains one blank, and the longer
    // two are left as they are.
    const TRun run = Generate(dir,
                              "A\tKeyOfSixteenChar\tstring\t\xE8\xA1\xA8\n"
                              "A\tKeyOfSeventeenChr\tstring\tx\n"
                              "A\tKeyOfEighteenChars\tstring\tx\n",
                              {"--entries", "3"}, &source);
    ASSERT_EQ(run.Status, 0) << run.Errors;
    EXPECT_NE(source.find("{\"KeyOfSixteenChar \", "), std::string::npos);
    EXPECT_NE(source.find("{\"KeyOfSeventeenChr\", "), std::string::npos);
    EXPECT_NE(source.find("{\"KeyOfEighteenChars\", "), std::string::npos);
    // "表" in UTF-8 and in CP932, whose second byte is a backslash.
    EXPECT_NE(source.find("\"\\350\\241\\250\", \"\\225\\134\""), std::string::npos) << source;
    // Every byte of both generated files must be below 0x80, so non-ASCII defaults can appear only
    // as escapes.
    for (const char c : source + ReadFile(dir / "Ondrel_TIni.h"))
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
    // A catalogue without integer entries never refers to their routines.
    EXPECT_EQ(source.find("Integer"), std::string::npos);
}

TEST(CatgenTest, A255ByteTextIsAccepted)
{
    TempDir dir;
    // 255 bytes passes, and with the 256-byte failure above this fixes the limit at 255.
    const TRun run = Generate(dir, "A\tk\tstring\t" + std::string(255, 'x') + "\n");
    EXPECT_EQ(run.Status, 0) << run.Errors;
}

} // namespace
