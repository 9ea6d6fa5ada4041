#include "platform/IniDocument.h"

#include <gtest/gtest.h>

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
