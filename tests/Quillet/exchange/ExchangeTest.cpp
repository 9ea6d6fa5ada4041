// The suite catalogue's exchange, with a recording pair of entry routines
// linked in place of the library's: every call, its arguments and the member
// it was handed, against the checked-in table.
#include "Quillet/SuiteTable.h"
#include "support/ScopedCodePage.h"

#include "Localization/CatalogueRows.h"
#include "Localization/IniInteger.h"
#include "Localization/IniString.h"
#include "Ondrel_TessivarIni.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace
{

// One record per call into either entry routine below; Member is the address the routine was
// handed and Value is what that address held at the moment of the call, so the tests can check
// both where each key goes and what it carried.
struct TCall
{
    bool Integer = false;
    int Mode = -1;
    std::string File;
    std::string Section;
    std::string Key;
    const void* Member = nullptr;
    std::string Value; // the member's value at the call, the integer in digits
};

// Shared by the two recording routines and every test, in the order the calls were made; SetUp
// empties it, so each test sees only the calls it caused.
std::vector<TCall> calls;
// The answer CatalogueRows::CatalogueFileFound gives for any path; tests set it before
// constructing or loading to choose whether entries are read at all.
bool fileFound = false;

// The catalogue has no operation that assigns the defaults again.
template <class T>
concept AssignsDefaultsAgain = requires(T& c)
{
    c.SetDefaults();
};
// Compilation stops here if Ondrel_TessivarIni gains a SetDefaults() that can be called on a
// non-const object.
static_assert(!AssignsDefaultsAgain<Ondrel_TessivarIni>);

} // namespace

// Takes the place of the library's string routine: it records the call and answers true without
// changing *value, so each member keeps the text it already held.
bool IniReadWriteString(int mode, const AnsiString& file, AnsiString section, AnsiString key,
                        AnsiString* value)
{
    calls.push_back({false, mode, file, section, key, value, *value});
    return true;
}

// The integer counterpart, storing the value as decimal digits so it compares with the table's
// default cell the same way the texts do.
bool IniReadWriteInteger(int mode, const AnsiString& file, AnsiString section, AnsiString key,
                         std::int32_t* value)
{
    calls.push_back({true, mode, file, section, key, value, std::to_string(*value)});
    return true;
}

// Ignores the path it is given; every lookup answers the test's current fileFound.
bool CatalogueRows::CatalogueFileFound(const AnsiString&)
{
    return fileFound;
}

namespace
{

using testing_support::PassedKey;
using testing_support::ReadSuiteTable;
using testing_support::ScopedCodePage;

// Cuts the key at its first blank, undoing the padding: "Unit" handed on as "Unit" plus 13 blanks
// comes back as "Unit". A key with no blank comes back whole.
std::string Trimmed(const std::string& key)
{
    return key.substr(0, key.find(' '));
}

// The call that handed on the key of section, or null.
const TCall* Find(const std::string& section, const std::string& key)
{
    // The first matching call in call order; the section must match exactly, and the key is
    // matched after trimming, so "Delete_s" and "delete_s" are told apart.
    for (const auto& call : calls)
        if (call.Section == section && Trimmed(call.Key) == key)
            return &call;
    return nullptr;
}

// A null result here fails the comparison with the member's real address, so a key that was never
// handed on is reported as a mismatch.
const void* MemberOf(const std::string& section, const std::string& key)
{
    const TCall* call = Find(section, key);
    return call ? call->Member : nullptr;
}

class ExchangeTest : public ::testing::Test
{
protected:
    // The globals outlive each test, so both are reset before the test body runs.
    void SetUp() override
    {
        calls.clear();
        fileFound = false;
    }

    // Each test runs under the UTF-8 code page through this member, which is built before the test
    // body.
    ScopedCodePage utf8_{TCodePage::Utf8};
};

TEST_F(ExchangeTest, WriteModeHandsOnEveryEntryOnceInTableOrder)
{
    // With fileFound false and an empty name, construction reads nothing, which the next line
    // checks.
    Ondrel_TessivarIni catalogue("");
    ASSERT_TRUE(calls.empty()); // no override file: nothing read
    // Mode 0 is the one this test treats as writing; construction and Load are seen making their
    // calls with mode 1 in the load test.
    EXPECT_TRUE(catalogue.ReadWrite("out.ini", 0));

    const auto rows = ReadSuiteTable();
    // 978 table rows; the next check demands exactly one call per row.
    ASSERT_EQ(rows.size(), 978u);
    ASSERT_EQ(calls.size(), rows.size());
    // The object's byte range, used to show that every address handed on lies inside the catalogue
    // itself.
    const char* const begin = reinterpret_cast<const char*>(&catalogue);
    const char* const end = begin + sizeof catalogue;
    const char* previous = nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(rows[i].Section + "." + rows[i].Key);
        const TCall& call = calls[i];
        EXPECT_EQ(call.Mode, 0);
        EXPECT_EQ(call.File, "out.ini");
        EXPECT_EQ(call.Section, rows[i].Section);
        EXPECT_EQ(call.Key, PassedKey(rows[i].Key));
        EXPECT_EQ(call.Integer, rows[i].Integer);
        // Each member still holds its built-in text when it is written.
        EXPECT_EQ(call.Value, rows[i].Default);
        // Members lie in the object in exchange order, one call each.
        const char* member = static_cast<const char*>(call.Member);
        EXPECT_TRUE(member >= begin && member < end);
        // Strictly rising addresses mean no member is handed on twice and that members are
        // declared in the same order as the table's rows.
        EXPECT_TRUE(previous == nullptr || member > previous);
        previous = member;
    }

    // A key counts as padded when trimming changes it; 911 of 978 were padded, so 67 keys are
    // already 17 characters or longer.
    std::size_t padded = 0;
    std::set<std::string> sectionsSeen;
    std::size_t sectionRuns = 0;
    for (std::size_t i = 0; i < calls.size(); ++i)
    {
        padded += calls[i].Key != Trimmed(calls[i].Key) ? 1 : 0;
        // A new run starts wherever the section changes. Its lower-cased name must not have been
        // seen before, so a section that comes back later, even in another case, fails: "Common",
        // "Quantity", "Common" fails on the third run.
        if (i == 0 || calls[i].Section != calls[i - 1].Section)
        {
            ++sectionRuns;
            std::string folded = calls[i].Section;
            for (char& c : folded)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_TRUE(sectionsSeen.insert(folded).second) << calls[i].Section;
        }
    }
    EXPECT_EQ(padded, 911u);
    EXPECT_EQ(sectionRuns, 85u);
}

TEST_F(ExchangeTest, EachKeyReachesItsOwnMember)
{
    Ondrel_TessivarIni catalogue("");
    catalogue.ReadWrite("out.ini", 0);

    // The one integer goes through the integer routine, after Years and
    // before the first key of CAD_Wiz.
    std::size_t integers = 0;
    // Each integer call must be the one for EcoGraph.RefundmentUnit_int, with its two neighbours
    // checked by address.
    for (std::size_t i = 0; i < calls.size(); ++i)
    {
        if (!calls[i].Integer)
            continue;
        ++integers;
        EXPECT_EQ(calls[i].Member, &catalogue.EcoGraph.RefundmentUnit_int);
        EXPECT_EQ(calls[i].Key, "RefundmentUnit_int");
        // Guards the i - 1 and i + 1 indexes below; the integer call must be neither the first
        // call nor the last.
        ASSERT_TRUE(i > 0 && i + 1 < calls.size());
        EXPECT_EQ(calls[i - 1].Member, &catalogue.EcoGraph.Years);
        EXPECT_EQ(calls[i + 1].Member, &catalogue.CAD_Wiz.HeightFromArrayBase);
    }
    EXPECT_EQ(integers, 1u);
    // Still 1000 after writing, because the recording routine never stores into the member.
    EXPECT_EQ(catalogue.EcoGraph.RefundmentUnit_int, 1000);

    // Keys that stand in several sections, and keys named like a section.
    const std::vector<std::pair<const void*, const void*>> members = {
        {MemberOf("Quantity", "Unit"), &catalogue.Quantity.Unit},
        {MemberOf("Unit", "Unit"), &catalogue.Unit.Unit},
        {MemberOf("ChUnit", "Unit"), &catalogue.ChUnit.Unit},
        {MemberOf("Quantity", "Module"), &catalogue.Quantity.Module},
        {MemberOf("Common", "Module"), &catalogue.Common.Module},
        {MemberOf("Meteo", "Add"), &catalogue.Meteo.Add},
        {MemberOf("Undo", "Add"), &catalogue.Undo.Add},
        {MemberOf("Common", "Delete_s"), &catalogue.Common.Delete_s},
        {MemberOf("Message", "delete_s"), &catalogue.Message.delete_s},
        {MemberOf("ChName", "tpb_abbr"), &catalogue.ChName.tpb_abbr},
        {MemberOf("InstantaneousChName", "cnish_abbr"), &catalogue.InstantaneousChName.cnish_abbr},
        {MemberOf("Kage_Print", "Kage_Kiseki"), &catalogue.Kage_Print.Kage_Kiseki},
        {MemberOf("Kage_Kiseki", "Shadow_Locus"), &catalogue.Kage_Kiseki.Shadow_Locus},
        {MemberOf("Kage_Locate", "Coordinate"), &catalogue.Kage_Locate.Coordinate},
        {MemberOf("Coordinate", "SameCoordinate"), &catalogue.Coordinate.SameCoordinate},
        {MemberOf("IV_string_kosei", "Seri"), &catalogue.IV_string_kosei.Seri},
        {MemberOf("IV_string_kosei", "Para"), &catalogue.IV_string_kosei.Para},
        {calls.back().Member, &catalogue.SkylineCalc.UnderHeight},
    };
    // Each pair compares the address recorded for a section and key with the member the catalogue
    // declares; on failure the pair's index names it. The last pair checks that the final call
    // goes to SkylineCalc.UnderHeight.
    for (std::size_t i = 0; i < members.size(); ++i)
        EXPECT_EQ(members[i].first, members[i].second) << "pair " << i;
}

TEST_F(ExchangeTest, LoadReadsEveryEntryFromThePathItRecords)
{
    // Set before construction so that the constructor reads every entry from its default file.
    fileFound = true;
    Ondrel_TessivarIni catalogue("");
    EXPECT_EQ(catalogue.DefaultFileName, "./ondrel_Tessivar.ini");
    EXPECT_EQ(catalogue.LoadedFileName, "./ondrel_Tessivar.ini");
    // Copied before clearing so that the constructor's calls can be matched one by one against
    // Load's.
    const std::vector<TCall> construction = calls;

    calls.clear();
    // Mixed separators are used to show that the path is recorded and passed on exactly as given.
    EXPECT_TRUE(catalogue.Load("/program/Lang\\default.ini"));
    EXPECT_EQ(catalogue.LoadedFileName, "/program/Lang\\default.ini");
    ASSERT_EQ(calls.size(), 978u);
    ASSERT_EQ(construction.size(), 978u);
    for (std::size_t i = 0; i < calls.size(); ++i)
    {
        EXPECT_EQ(construction[i].Mode, 1);
        EXPECT_EQ(construction[i].File, "./ondrel_Tessivar.ini");
        EXPECT_EQ(calls[i].Mode, 1);
        EXPECT_EQ(calls[i].File, "/program/Lang\\default.ini");
        EXPECT_EQ(calls[i].Key, construction[i].Key);
        EXPECT_EQ(calls[i].Member, construction[i].Member);
    }

    // Nothing found: no entry is visited, and the path is still recorded.
    fileFound = false;
    calls.clear();
    EXPECT_FALSE(catalogue.Load("missing.ini"));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(catalogue.LoadedFileName, "missing.ini");
    // An empty path returns LoadedFileName to the default name.
    EXPECT_FALSE(catalogue.Load(""));
    EXPECT_EQ(catalogue.LoadedFileName, "./ondrel_Tessivar.ini");
}

TEST(SuiteTableTest, TextsAreWhatTheCatalogueCanHold)
{
    // Four texts are empty by design; every other one says something, and
    // every one fits the code page and the profile read.
    const std::set<std::string> empty = {"Module.Color", "Message.msg_NE2",
                                         "Kage_Handan_frm.Irrad_Reduction1",
                                         "Kage_Handan_frm.Shadow_Effect1"};
    std::size_t texts = 0;
    std::size_t longest = 0;
    for (const auto& row : ReadSuiteTable())
    {
        if (row.Integer)
            continue;
        ++texts;
        const std::string name = row.Section + "." + row.Key;
        // A text must be empty exactly when it is one of the four listed names.
        EXPECT_EQ(row.Default.empty(), empty.count(name) == 1) << name;
        std::string cp932;
        {
            // The CP932 code page is held only inside this block, so only the conversion runs
            // under it.
            ScopedCodePage codePage(TCodePage::Cp932);
            EXPECT_TRUE(Utf8ToCodePage(row.Default, cp932)) << name;
        }
        // 198 bytes is the most any converted text may take; the final check requires at least one
        // text to reach it.
        EXPECT_LE(cp932.size(), 198u) << name;
        longest = std::max(longest, cp932.size());
    }
    // 977 texts, which is the 978 rows less the single integer entry.
    EXPECT_EQ(texts, 977u);
    EXPECT_EQ(longest, 198u);
}

} // namespace
