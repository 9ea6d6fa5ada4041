#include "platform/IniDocument.h"

#include "platform/IniNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace
{

// Keys of one name more than once, a section of one name twice.
const std::string Sections = "[S]\r\nA=1\r\nB=2\r\na=3\r\nC=4\r\nb=5\r\n"
                             "[T]\r\nX=6\r\n"
                             "[S]\r\nA=7\r\nD=8\r\n";

struct TStep
{
    const char* Section;
    const char* Key;
    std::optional<std::string> Expected; // nullopt: missing
    const char* Set = nullptr;           // sets the key to this first
};

struct TOrder
{
    const char* Name;
    std::vector<TStep> Steps;
};

// A load reads a section's keys in the file's order, other callers in any
// order: each way the first key of a name in the first section of a name
// answers, through the look-up by C strings and by views alike.
TEST(IniDocument, LookUpsInAnyOrderFindTheFirstKeyOfEachName)
{
    const TOrder orders[] = {
        {"file order",
         {{"S", "A", "1"},
          {"S", "B", "2"},
          {"S", "a", "1"},
          {"S", "C", "4"},
          {"S", "b", "2"},
          {"S", "D", std::nullopt}}},
        {"last first",
         {{"S", "b", "2"}, {"S", "C", "4"}, {"S", "a", "1"}, {"S", "B", "2"}, {"S", "A", "1"}}},
        {"sections in turn",
         {{"S", "A", "1"}, {"T", "X", "6"}, {"S", "B", "2"}, {"T", "X", "6"}, {"S", "C", "4"}}},
        {"one key again", {{"S", "A", "1"}, {"S", "A", "1"}, {"s", " a ", "1"}}},
        {"a key skipped", {{"S", "A", "1"}, {"S", "a", "1"}, {"S", "C", "4"}, {"S", "B", "2"}}},
        {"set between",
         {{"S", "A", "1"},
          {"S", "B", "new", "new"},
          {"S", "C", "4"},
          {"S", "a", "1"},
          {"S", "E", "added", "added"},
          {"T", "X", "6"}}},
    };
    for (const TOrder& order : orders)
    {
        SCOPED_TRACE(order.Name);
        TIniDocument byName(Sections);
        TIniDocument byView(Sections);
        for (const TStep& step : order.Steps)
        {
            SCOPED_TRACE(std::string(step.Section) + "." + step.Key);
            if (step.Set != nullptr)
            {
                ASSERT_TRUE(byName.Set(step.Section, step.Key, step.Set));
                ASSERT_TRUE(byView.Set(step.Section, step.Key, step.Set));
            }
            EXPECT_EQ(ProfileString(&byName, step.Section, step.Key, "-", 256),
                      step.Expected.value_or("-"));
            EXPECT_EQ(byView.Value(step.Section, step.Key), step.Expected);
        }
        // A copy answers as its original, from where that stands.
        const TIniDocument copy(byName);
        for (const TStep& step : order.Steps)
            EXPECT_EQ(copy.Value(step.Section, step.Key), byName.Value(step.Section, step.Key));
    }
}

// A name of the length given, all its letters lower case or upper case.
std::string NameOfLength(char letter, std::size_t length, bool upper)
{
    std::string name(length, upper ? static_cast<char>(letter - 'a' + 'A') : letter);
    name.back() = '0' + static_cast<char>(length % 10);
    return name;
}

// Keys and sections of names about the length that an index slot keeps
// itself, each first on a line padded with long blanks, then copies of them
// and case variants: every look-up finds the first line of its name, in any
// order, in a copy, and after a Set that replaces one of them.
TEST(IniDocument, FirstLinesOfLongNamesAnswerForTheirCopies)
{
    const std::size_t lengths[] = {1, 8, 254, 255, 256, 1000};
    const std::string blanks(300, ' ');
    std::string text = "[Keys]\r\n";
    std::vector<std::string> keys;
    for (const std::size_t length : lengths)
    {
        keys.push_back(NameOfLength('k', length, false));
        text += blanks + "\t" + keys.back() + blanks + "= first " + std::to_string(length) + "\r\n";
    }
    for (const std::size_t length : lengths)
        text += NameOfLength('k', length, true) + "=copy\r\n" + keys[0] + " = copy\r\n";
    std::vector<std::string> sections;
    for (const std::size_t length : lengths)
    {
        sections.push_back(NameOfLength('s', length, false));
        text += blanks + "[ " + sections.back() + " ]" + blanks + "\r\nK=first " +
                std::to_string(length) + "\r\n";
    }
    for (const std::size_t length : lengths)
        text += "[" + NameOfLength('s', length, true) + "]\r\nK=copy\r\n";

    const auto answersAll = [&](const TIniDocument& document, const std::string& set)
    {
        for (const bool reversed : {false, true})
        {
            SCOPED_TRACE(reversed ? "reversed" : "in order");
            for (std::size_t n = 0; n < keys.size(); ++n)
            {
                const std::size_t i = reversed ? keys.size() - 1 - n : n;
                const std::string first = "first " + std::to_string(lengths[i]);
                const std::string upper = NameOfLength('k', lengths[i], true);
                EXPECT_EQ(document.Value("Keys", keys[i]), i == 3 ? set : first) << i;
                EXPECT_EQ(ProfileString(&document, "Keys", upper.c_str(), "-", 256),
                          i == 3 ? set : first)
                    << i;
                EXPECT_EQ(document.Value(NameOfLength('s', lengths[i], true), "K"), first) << i;
                EXPECT_EQ(ProfileString(&document, sections[i].c_str(), "K", "-", 256), first) << i;
            }
        }
    };
    TIniDocument document(text);
    answersAll(document, "first 255");
    answersAll(TIniDocument(document), "first 255");

    ASSERT_TRUE(document.Set("Keys", NameOfLength('k', 255, true), "set"));
    answersAll(document, "set");
    answersAll(TIniDocument(document), "set");
    std::string written = text;
    const std::size_t line = written.find(blanks + "\t" + keys[3]);
    written.replace(line, written.find("\r\n", line) - line, NameOfLength('k', 255, true) + "=set");
    EXPECT_EQ(document.Serialize(), written);
}

// A section line without a name, also as the very last bytes of a file,
// is a section of the empty name that keys can be read from and set in.
TEST(IniDocument, SectionsOfTheEmptyNameUpToTheEnd)
{
    const struct
    {
        const char* Name;
        const char* Text;
        std::optional<std::string> Value; // of K in the empty section
        const char* Written;              // after K is set to v there
    } cases[] = {
        {"last bytes", "x=1\r\n[", std::nullopt, "x=1\r\n[\r\nK=v\r\n"},
        {"last bytes, blanks", "x=1\n  [ \t", std::nullopt, "x=1\n  [ \t\nK=v\n"},
        {"closed, then one of a name", "[  ]\r\nK=2\r\n[a]\r\nK=3\r\n", "2",
         "[  ]\r\nK=v\r\n[a]\r\nK=3\r\n"},
        {"the first of two", "[]\nJ=1\n[\nK=4\n", std::nullopt, "[]\nJ=1\nK=v\n[\nK=4\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TIniDocument document(c.Text);
        EXPECT_TRUE(document.HasSection(""));
        EXPECT_EQ(document.Value(" ", "K"), c.Value);
        ASSERT_TRUE(document.Set("", "K", "v"));
        EXPECT_EQ(document.Value("", "K"), "v");
        EXPECT_EQ(document.Serialize(), c.Written);
    }
}

// Keys whose prints all start their probe in the first slot of the scan's
// print set, at every size it takes, as a file can hold them: prints are not
// keyed.
std::vector<std::string> KeysOfOnePrintSlot(std::size_t count)
{
    using IniNames::TPrintSet;
    std::vector<std::string> keys;
    for (std::uint64_t n = 0; keys.size() < count; ++n)
    {
        std::string key = "K" + std::to_string(n);
        if (TPrintSet::HomeSlot(IniNames::KeyPrint(key), 2 * TPrintSet::MaxPrints) == 0)
            keys.push_back(key);
    }
    return keys;
}

// The scan's print set looks at a bounded number of prints for keys whose
// prints collide, and a section of them read in the file's order still
// answers every key, the first of each name.
TEST(IniDocument, KeysWhosePrintsCollideEndTheScanWithinItsBound)
{
    using IniNames::TPrintSet;
    const std::vector<std::string> colliding = KeysOfOnePrintSlot(64);
    TPrintSet prints;
    std::size_t taken = 0;
    while (taken < colliding.size() && prints.Take(IniNames::KeyPrint(colliding[taken])))
        ++taken;
    // Each print taken looks at those before it, the one refused at as many,
    // and none at more than 32.
    constexpr std::size_t Bound = 32;
    EXPECT_LE(taken, Bound + 1);
    EXPECT_LE(prints.Probes(), Bound * (Bound + 1) / 2 + Bound);

    // Keys of a usual file go in with few looks each, up to the set's size.
    TPrintSet usual;
    for (std::uint64_t n = 0; n < TPrintSet::MaxPrints; ++n)
        ASSERT_TRUE(usual.Take(IniNames::KeyPrint("Key" + std::to_string(n)))) << n;
    EXPECT_LT(usual.Probes(), 2 * TPrintSet::MaxPrints);

    std::string text = "[S]\r\n";
    for (std::size_t i = 0; i < colliding.size(); ++i)
        text += colliding[i] + "=" + std::to_string(i) + "\r\n";
    text += colliding[0] + "=again\r\n";
    const TIniDocument document(text);
    for (std::size_t i = 0; i < colliding.size(); ++i)
        EXPECT_EQ(ProfileString(&document, "S", colliding[i].c_str(), "-", 256), std::to_string(i));
    EXPECT_EQ(document.Value("S", colliding[0]), "0");
}

} // namespace

// A document moved from, by construction or by assignment, is an empty one:
// it answers nothing, takes a key and writes only that key; the document
// moved to answers as the original did, its look-up state included.
TEST(IniDocument, AMovedFromDocumentIsEmptyAndUsable)
{
    const auto check = [](TIniDocument& from, const TIniDocument& to)
    {
        EXPECT_EQ(to.Value("S", "B"), "2");
        EXPECT_EQ(to.Value("T", "X"), "6");
        EXPECT_EQ(to.Serialize(), Sections);

        EXPECT_FALSE(from.HasSection("S"));
        EXPECT_EQ(from.Value("S", "A"), std::nullopt);
        EXPECT_EQ(from.Find("T", "X"), std::nullopt);
        EXPECT_EQ(from.Serialize(), "");
        EXPECT_TRUE(from.Set("N", "K", "v"));
        EXPECT_EQ(from.Value("N", "K"), "v");
        EXPECT_EQ(from.Serialize(), "[N]\r\nK=v\r\n");
        const TIniDocument copy = from;
        EXPECT_EQ(copy.Value("N", "K"), "v");
    };
    for (const bool byAssignment : {false, true})
    {
        SCOPED_TRACE(byAssignment ? "assignment" : "construction");
        TIniDocument from(Sections);
        // Both tables built, and the last section remembered, before the move.
        ASSERT_EQ(from.Value("S", "C"), "4");
        ASSERT_EQ(from.Value("S", "a"), "1");
        if (byAssignment)
        {
            TIniDocument to("[Old]\r\nK=1\r\n");
            ASSERT_EQ(to.Value("Old", "K"), "1");
            to = std::move(from);
            check(from, to);
        }
        else
        {
            const TIniDocument to(std::move(from));
            check(from, to);
        }
    }
}
