#include "platform/Classes.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "support/OrdinaryUser.h"
#include "support/AddressSpace.h"
#include "support/ScopedCodePage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/stat.h>

using testing_support::ReadFile;
using testing_support::ScopedCodePage;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace
{

using Fields = std::vector<AnsiString>;

FsPath Path(const std::string& utf8)
{
    return FsPath(utf8);
}

struct TSplitCase
{
    const char* Name;
    std::string Text;
    char Delimiter;
    bool Strict;
    Fields Expected;
};

void PrintTo(const TSplitCase& c, std::ostream* os)
{
    *os << c.Name;
}


// The readers' splits: Meteonorm monthly (tab, non-strict), hourly (comma
// text, non-strict) and the country list (comma, strict).
const TSplitCase SplitCases[] = {
    {"TabFields", "Jan\t1.5\t-2", '\t', false, {"Jan", "1.5", "-2"}},
    {"TwoTabsGiveNoEmptyField", "Jan\t\t2.5", '\t', false, {"Jan", "2.5"}},
    {"BlankSeparatesToo", "Jan 1.5\t 2.5", '\t', false, {"Jan", "1.5", "2.5"}},
    {"TrailingTabGivesNoField", "  Jan\t1\t", '\t', false, {"Jan", "1"}},
    {"LoneCrIsABlank", "a\rb", '\t', false, {"a", "b"}},
    {"HighBytesAreNoBlanks", "a\xA0\x85z\tb", '\t', false, {"a\xA0\x85z", "b"}},
    {"EmptyLine", "", '\t', false, {}},
    {"BlankLine", " \t ", '\t', false, {}},
    {"QuotedKeepsBlanks", "\"a b\"\tc", '\t', false, {"a b", "c"}},
    {"DoubledQuote", "\"a\"\"b\"", '\t', false, {"a\"b"}},
    {"TextAfterQuoteIsNewField", "\"ab\"cd\te", '\t', false, {"ab", "cd", "e"}},
    {"UnclosedQuoteRunsToEnd", "x\t\"open end", '\t', false, {"x", "open end"}},
    {"NulEndsText", std::string("a\tb\0c\td", 7), '\t', false, {"a", "b"}},
    {"CommaFields", "1,2,3", ',', false, {"1", "2", "3"}},
    {"TwoCommasGiveEmptyField", "1,,3", ',', false, {"1", "", "3"}},
    {"TrailingCommaGivesEmptyField", "1,2,", ',', false, {"1", "2", ""}},
    {"CommaThenBlanksAtEnd", "1, ", ',', false, {"1"}},
    {"BlanksAroundCommas", " 1 , 2 ,3 ", ',', false, {"1", "2", "3"}},
    {"CrOfCrLfDropped", "1,2,3\r", ',', false, {"1", "2", "3"}},
    {"LoneComma", ",", ',', false, {"", ""}},
    {"LeadingComma", ",a", ',', false, {"", "a"}},
    {"StrictCountry", "JAPAN,81", ',', true, {"JAPAN", "81"}},
    {"StrictKeepsBlanks", " NEW ZEALAND ,64", ',', true, {" NEW ZEALAND ", "64"}},
    {"StrictQuotedComma", "\"KOREA, SOUTH\",82", ',', true, {"KOREA, SOUTH", "82"}},
    {"StrictDoubledQuote", "\"SAY \"\"HI\"\"\",1", ',', true, {"SAY \"HI\"", "1"}},
    {"StrictEmptyField", "a,,b", ',', true, {"a", "", "b"}},
    {"StrictTrailingComma", "a,b,", ',', true, {"a", "b", ""}},
    {"StrictControlBytesKept", "a\tb\r c,d", ',', true, {"a\tb\r c", "d"}},
    {"StrictEmptyLine", "", ',', true, {}},
    {"StrictOneField", "FRANCE", ',', true, {"FRANCE"}},
    {"StrictTextAfterQuote", "\"A\"B,5", ',', true, {"A", "B", "5"}},
};

class SplitTable : public testing::TestWithParam<TSplitCase>
{
};

TEST_P(SplitTable, SplitsAsTheClassLibrary)
{
    const TSplitCase& c = GetParam();
    TStringList list;
    list.Delimiter = c.Delimiter;
    list.StrictDelimiter = c.Strict;
    list.SetDelimitedText(c.Text);
    EXPECT_EQ(list.Items(), c.Expected);
    if (c.Delimiter == ',' && !c.Strict)
    {
        TStringList comma;
        comma.StrictDelimiter = true; // CommaText ignores the settings
        comma.Delimiter = ';';
        comma.SetCommaText(c.Text);
        EXPECT_EQ(comma.Items(), c.Expected);
    }
}

// The readers take only the first fields of a line: they are the fields of
// the whole split, and the answer tells whether more follow.
TEST_P(SplitTable, TheFirstFieldsAreThoseOfTheWholeSplit)
{
    const TSplitCase& c = GetParam();
    TDelimitedFields fields(TDelimitedRule{c.Delimiter, '"', c.Strict});
    for (std::size_t limit = 0; limit <= c.Expected.size() + 1; ++limit)
    {
        SCOPED_TRACE(limit);
        EXPECT_EQ(fields.Split(c.Text, limit), c.Expected.size() <= limit);
        Fields first;
        for (std::size_t i = 0; i < fields.Count(); ++i)
            first.emplace_back(fields[i]);
        EXPECT_EQ(first, Fields(c.Expected.begin(),
                                c.Expected.begin() + std::min(limit, c.Expected.size())));
    }
}

INSTANTIATE_TEST_SUITE_P(StringList, SplitTable, testing::ValuesIn(SplitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(StringList, DoubleByteCharacterHidesItsSecondByte)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    // 0x95 0x5C is one character whose second byte is "\".
    TStringList list;
    list.Delimiter = '\\';
    list.StrictDelimiter = true;
    list.SetDelimitedText("\x95\x5C\\x");
    EXPECT_EQ(list.Items(), (Fields{"\x95\x5C", "x"}));
    EXPECT_EQ(list.DelimitedText(), "\x95\x5C\\x");
}

struct TJoinCase
{
    const char* Name;
    Fields Items;
    bool Strict;
    std::string Expected;
};

void PrintTo(const TJoinCase& c, std::ostream* os)
{
    *os << c.Name;
}


const TJoinCase JoinCases[] = {
    {"Plain", {"Tokyo", "0", "35", "-3"}, false, "Tokyo,0,35,-3"},
    {"BlankQuoted", {"New York", "1"}, false, "\"New York\",1"},
    {"CommaQuoted", {"5,20", "40"}, false, "\"5,20\",40"},
    {"QuoteDoubled", {"say \"hi\""}, false, "\"say \"\"hi\"\"\""},
    {"ControlByteQuoted", {"a\tb"}, false, "\"a\tb\""},
    {"EmptyFieldsUnquoted", {"", "x", ""}, false, ",x,"},
    {"OneEmptyField", {""}, false, "\"\""},
    {"NoField", {}, false, ""},
    {"HighBytesUnquoted", {"\xE6\x9D\xB1\xE4\xBA\xAC", "\xA0"}, false,
     "\xE6\x9D\xB1\xE4\xBA\xAC,\xA0"},
    {"StrictKeepsBlanksUnquoted", {"a b", "c"}, true, "a b,c"},
    {"StrictQuotesDelimiter", {"a,b", "c\"d"}, true, "\"a,b\",\"c\"\"d\""},
};

class JoinTable : public testing::TestWithParam<TJoinCase>
{
};

TEST_P(JoinTable, JoinsAndSplitsBack)
{
    const TJoinCase& c = GetParam();
    TStringList list;
    for (const AnsiString& item : c.Items)
    {
        list.Add(item);
    }
    list.StrictDelimiter = c.Strict;
    EXPECT_EQ(list.DelimitedText(), c.Expected);
    if (!c.Strict)
    {
        list.StrictDelimiter = true;
        EXPECT_EQ(list.CommaText(), c.Expected);
        list.StrictDelimiter = false;
    }
    TStringList back;
    back.StrictDelimiter = c.Strict;
    back.SetDelimitedText(c.Expected);
    EXPECT_EQ(back.Items(), c.Items);
}

INSTANTIATE_TEST_SUITE_P(StringList, JoinTable, testing::ValuesIn(JoinCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(StringList, TextCutsAtEveryLineEnd)
{
    const struct
    {
        std::string Text;
        Fields Lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
        {"\r\n", {""}},
        {"", {}},
    };
    for (const auto& c : cases)
    {
        TStringList list;
        list.SetText(c.Text);
        EXPECT_EQ(list.Items(), c.Lines) << testing::PrintToString(c.Text);
    }
    TStringList list;
    list.SetText("x\ny");
    EXPECT_EQ(list.Text(), "x\r\ny\r\n");
}

// A text that comes in chunks has the lines of the whole text, wherever it
// is cut, a CR LF cut in two included.
TEST(StringList, LinesInChunksAreTheLinesOfTheWhole)
{
    for (const std::string text : {"a\r\nb\rc\n\nd", "\r\n\r\n", "\r\r\n\n", "abc", "x\r"})
    {
        TStringList whole;
        whole.SetText(text);
        for (std::size_t first = 0; first <= text.size(); ++first)
        {
            for (std::size_t second = first; second <= text.size(); ++second)
            {
                SCOPED_TRACE(testing::PrintToString(text) + " cut at " + std::to_string(first) +
                             " and " + std::to_string(second));
                Fields lines;
                const auto line = [&](std::string_view l) { lines.emplace_back(l); };
                TChunkLines chunks;
                for (const auto& [from, to] : {std::pair{std::size_t{0}, first},
                                               std::pair{first, second},
                                               std::pair{second, text.size()}})
                {
                    if (to > from)
                        chunks.Feed(std::string_view(text).substr(from, to - from), line);
                }
                chunks.Finish(line);
                EXPECT_EQ(lines, whole.Items());
            }
        }
    }
}

// Texts lie in one buffer, 64 to a block: edits anywhere, across blocks and
// with texts long enough for lengths of several bytes, keep every text.
TEST(StringList, EditsKeepEveryTextOfALongList)
{
    TStringList list;
    Fields model;
    const auto text = [](std::size_t i) {
        return std::string(i % 7 == 0 ? 200 : i % 11 == 0 ? 20000 : i % 5, static_cast<char>('a' + i % 26));
    };
    for (std::size_t i = 0; i < 300; ++i)
    {
        list.Add(text(i));
        model.push_back(text(i));
    }
    for (const int at : {0, 63, 64, 65, 127, 128, 200, 299})
    {
        list.Put(at, text(at + 1000));
        model[at] = text(at + 1000);
        list.Insert(at, text(at + 2000));
        model.insert(model.begin() + at, text(at + 2000));
        list.Delete(at + 1);
        model.erase(model.begin() + at + 1);
        list.Insert(list.Count(), "end");
        model.push_back("end");
        list.Delete(64);
        model.erase(model.begin() + 64);
    }
    ASSERT_EQ(list.Items(), model);
    for (std::size_t i = 0; i < model.size(); ++i)
        EXPECT_EQ(list[static_cast<int>(i)], model[i]) << i;
    EXPECT_EQ(list.IndexOf(model[250]), static_cast<int>(std::find(model.begin(), model.end(), model[250]) - model.begin()));
    TStringList copy(list);
    EXPECT_EQ(copy.Items(), model);
}

// A few MiB of line ends or of commas fit in four times their size and
// 16 MiB: an empty text costs a byte, not a string.
TEST(StringList, HostileTextsFitWithinTheirSize)
{
    if (!testing_support::AddressSpaceLimitWorks())
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    using testing_support::AnswerWithin;
    using testing_support::ReadBudget;
    constexpr std::size_t Size = std::size_t{4} << 20;
    TempDir dir;
    WriteFile(dir / "lines.dat", std::string(Size, '\n'));
    EXPECT_EQ(AnswerWithin(ReadBudget(Size),
                           [&] {
                               TStringList list;
                               list.LoadFromFile(Path(dir / "lines.dat"));
                               return list.Count() == static_cast<int>(Size);
                           }),
              true);
    const std::string commas(Size, ',');
    for (const bool strict : {false, true})
    {
        EXPECT_EQ(AnswerWithin(ReadBudget(Size),
                               [&] {
                                   TStringList list;
                                   list.StrictDelimiter = strict;
                                   list.SetDelimitedText(commas);
                                   return list.Count() == static_cast<int>(Size) + 1;
                               }),
                  true)
            << strict;
    }
}

TEST(StringList, IndexOutsideRaises)
{
    TStringList list;
    list.Add("a");
    EXPECT_EQ(list[0], "a");
    EXPECT_THROW(list[1], EStringListError);
    EXPECT_THROW(list[-1], EStringListError);
    EXPECT_THROW(list.Put(1, "b"), EStringListError);
    EXPECT_THROW(list.Delete(1), EStringListError);
    EXPECT_THROW(list.Insert(2, "b"), EStringListError);
    list.Insert(1, "b");
    list.Insert(0, "c");
    list.Delete(1);
    EXPECT_EQ(list.Items(), (Fields{"c", "b"}));
    EXPECT_EQ(list.IndexOf("b"), 1);
    EXPECT_EQ(list.IndexOf("B"), -1);
}

TEST(StringList, EveryChangeIsSignalled)
{
    TStringList list;
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    list.Add("a");
    list.SetCommaText("x,y");
    list.Put(0, "z");
    list.Delete(0);
    list.Clear();
    EXPECT_EQ(changes, 5);
}

TEST(StringList, LoadsCrLfAndLfFiles)
{
    TempDir dir;
    WriteFile(dir / "crlf.dat", "JAPAN,81\r\n\r\nFRANCE\r\n");
    WriteFile(dir / "lf.dat", "JAPAN,81\nFRANCE");
    TStringList list;
    list.LoadFromFile(Path(dir / "crlf.dat"));
    EXPECT_EQ(list.Items(), (Fields{"JAPAN,81", "", "FRANCE"}));
    list.LoadFromFile(Path(dir / "lf.dat"));
    EXPECT_EQ(list.Items(), (Fields{"JAPAN,81", "FRANCE"}));
}

TEST(StringList, LoadFailureRaisesAndKeepsList)
{
    TempDir dir;
    testing_support::MakeDirs(dir / "folder");
    TStringList list;
    list.Add("kept");
    EXPECT_THROW(list.LoadFromFile(Path(dir / "missing.dat")), EFOpenError);
    EXPECT_THROW(list.LoadFromFile(Path(dir / "folder")), EFOpenError);
    EXPECT_EQ(list.Items(), (Fields{"kept"}));
}

TEST(StringList, SavesCrLfAfterEveryLine)
{
    TempDir dir;
    TStringList list;
    list.Add("FRANCE,0");
    list.Add("JAPAN,81");
    list.SaveToFile(Path(dir / "out.dat"));
    EXPECT_EQ(ReadFile(dir / "out.dat"), "FRANCE,0\r\nJAPAN,81\r\n");
}

TEST(StringList, SaveIntoMissingFolderRaises)
{
    TempDir dir;
    TStringList list;
    list.Add("x");
    EXPECT_THROW(list.SaveToFile(Path(dir / "missing/out.dat")), EFCreateError);
    EXPECT_FALSE(testing_support::Exists(dir / "missing"));
}

TEST(StringList, SaveRefusesAFileTheUserMayNotWrite)
{
    // As an ordinary user: root may write a read-only file.
    TempDir dir;
    const std::string file = dir / "out.dat";
    WriteFile(file, "old\r\n");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    testing_support::GiveToOrdinaryUser(dir.Path());
    const bool raised = testing_support::RunAsOrdinaryUser(
        [&]
        {
            TStringList list;
            list.Add("new");
            try
            {
                list.SaveToFile(Path(file));
            }
            catch (const EFCreateError&)
            {
                return true;
            }
            return false;
        });
    EXPECT_TRUE(raised);
    EXPECT_EQ(ReadFile(file), "old\r\n");
}

} // namespace
