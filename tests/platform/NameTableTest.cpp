// The INI index's defence against names chosen to collide: its hash is keyed,
// the key drawn anew by every process, so that names found offline to share
// a few slots under the hash without its key spread like any others.
#include "platform/NameTable.h"

#include "support/AddressSpace.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

// Eight small letters from a number.
std::string NameOf(std::uint64_t n)
{
    std::string name(8, 'a');
    for (char& c : name)
    {
        c = static_cast<char>('a' + n % 26);
        n /= 26;
    }
    return name;
}

std::size_t StartSlots(const std::vector<std::string>& names, const TNameHashKey& key,
                       std::size_t capacity)
{
    std::set<std::size_t> slots;
    for (const std::string& name : names)
        slots.insert(TNameTable::HomeSlot(NameHash(name, key), capacity));
    return slots.size();
}

TEST(NameHash, NamesBuiltToCollideWithoutTheKeySpreadUnderIt)
{
    constexpr std::size_t Names = 512;
    const std::size_t capacity = TNameTable(Names).Capacity();
    // Names whose probes all start in the first four slots of their table
    // under the hash with a key of zeros, as an attacker would find them.
    const TNameHashKey none{};
    const std::uint64_t bound = (std::uint64_t{1} << 32) * 4 / capacity;
    std::vector<std::string> crafted;
    for (std::uint64_t n = 0; crafted.size() < Names; ++n)
    {
        const std::string name = NameOf(n);
        if ((NameHash(name, none) >> 32) < bound)
            crafted.push_back(name);
    }
    ASSERT_LE(StartSlots(crafted, none, capacity), 4u);
    // 512 names in 656 slots start in about 355 at random; a key that let
    // even a few of them stay together would show far fewer.
    EXPECT_GT(StartSlots(crafted, ProcessNameHashKey(), capacity), 250u);
}

TEST(NameHash, EachProcessDrawsItsOwnKey)
{
    testing_support::TempDir dir;
    std::set<std::string> hashes;
    for (int run = 0; run < 3; ++run)
    {
        const testing_support::TProgramRun probe =
            testing_support::RunProgram(NAME_HASH_PROBE, dir.Path());
        ASSERT_EQ(probe.Status, 0) << probe.Err;
        const std::string hash = testing_support::NameValueLines(probe.Out)["hash"];
        ASSERT_FALSE(hash.empty()) << probe.Out;
        hashes.insert(hash);
    }
    EXPECT_EQ(hashes.size(), 3u);
}

// A table over the names of a text, as the INI index holds them.
class TNames
{
public:
    using TName = TNameTable::TName;

    // Each name on a line of its own, after a line of blanks.
    explicit TNames(const std::vector<std::string>& names)
    {
        text_ = std::string(300, ' ') + "\n";
        for (const std::string& name : names)
        {
            names_.push_back(TName{static_cast<TNameTable::TOffset>(text_.size()),
                                   static_cast<TNameTable::TOffset>(name.size())});
            text_ += name + "\n";
        }
    }

    std::string_view Text(TName name) const
    {
        return std::string_view(text_).substr(name.Start, name.Length);
    }
    const std::vector<TName>& Names() const { return names_; }

    std::size_t SlotOf(const TNameTable& table, std::string_view name) const
    {
        return table.Probe(NameHash(name, ProcessNameHashKey()),
                           [&](TName held) { return Text(held) == name; });
    }
    // Adds the name unless one like it is in; false when it was.
    bool Add(TNameTable& table, TName name) const
    {
        const std::size_t slot = SlotOf(table, Text(name));
        if (table.Holds(slot))
            return false;
        table.Add(slot, name, NameHash(Text(name), ProcessNameHashKey()),
                  [&](TName held) { return NameHash(Text(held), ProcessNameHashKey()); });
        return true;
    }
    // Whether the table holds each of the names as the very name given.
    bool HoldsAll(const TNameTable& table, const std::vector<TName>& names) const
    {
        for (const TName name : names)
        {
            const std::size_t slot = SlotOf(table, Text(name));
            if (!table.Holds(slot) || table.NameAt(slot).Start != name.Start ||
                table.NameAt(slot).Length != name.Length)
                return false;
        }
        return true;
    }

private:
    std::string text_;
    std::vector<TName> names_;
};

// Distinct names short and long: a slot keeps the length of a short one
// itself, and of a long one beside.
std::vector<std::string> NamesOfLengths(std::size_t count, const std::vector<std::size_t>& lengths,
                                        const std::string& end = "")
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i)
        names.push_back(NameOf(i) + std::string(lengths[i % lengths.size()] - 8, 'x') + end);
    return names;
}

std::vector<std::string> NamesOfEveryLength(std::size_t count)
{
    return NamesOfLengths(count, {8, 9, 254, 255, 256, 70000});
}

std::vector<TNames::TName> Part(const TNames& text, std::size_t from, std::size_t to)
{
    return std::vector<TNames::TName>(text.Names().begin() + from, text.Names().begin() + to);
}

// Names go in as the table grows, are copied, replaced by copies of them
// elsewhere in the text and carried through growth again, and always come
// back at their place and with their length.
TEST(NameTable, NamesOfEveryLengthComeBackAsTheyWent)
{
    const std::vector<std::string> names = NamesOfEveryLength(60);
    std::vector<std::string> lines = names;
    lines.insert(lines.end(), names.begin(), names.end());
    // Enough long ones that the table's growth meets them in its probes.
    for (const std::string& name : NamesOfLengths(10000, {255, 256, 300}, "+"))
        lines.push_back(name);
    const TNames text(lines);
    const std::vector<TNames::TName> first = Part(text, 0, 60);
    const std::vector<TNames::TName> again = Part(text, 60, 120);

    TNameTable table;
    for (const TNames::TName name : Part(text, 0, 120))
        text.Add(table, name);
    EXPECT_EQ(table.Size(), 60u);
    EXPECT_TRUE(text.HoldsAll(table, first));

    const TNameTable copy = table;
    for (const TNames::TName name : again)
        table.Replace(text.SlotOf(table, text.Text(name)), name);
    EXPECT_TRUE(text.HoldsAll(table, again));
    EXPECT_TRUE(text.HoldsAll(copy, first));

    for (const TNames::TName name : Part(text, 120, lines.size()))
        text.Add(table, name);
    EXPECT_EQ(table.Size(), 10060u);
    EXPECT_TRUE(text.HoldsAll(table, again));
    EXPECT_TRUE(text.HoldsAll(table, Part(text, 120, lines.size())));
    EXPECT_TRUE(text.HoldsAll(copy, first));
}

// A table moved from, by construction or by assignment, is the empty table
// without a block: its probes end at once, and it takes names again.
TEST(NameTable, ATableMovedFromIsTheEmptyOne)
{
    const TNames text(NamesOfEveryLength(200));
    for (const bool byAssignment : {false, true})
    {
        SCOPED_TRACE(byAssignment ? "assignment" : "construction");
        TNameTable from;
        for (const TNames::TName name : text.Names())
            text.Add(from, name);
        TNameTable to;
        if (byAssignment)
        {
            text.Add(to, text.Names().front());
            to = std::move(from);
        }
        else
        {
            to = TNameTable(std::move(from));
        }
        EXPECT_TRUE(text.HoldsAll(to, text.Names()));

        ASSERT_EQ(from.Capacity(), 0u);
        EXPECT_EQ(from.Size(), 0u);
        for (const TNames::TName name : text.Names())
            EXPECT_FALSE(from.Holds(text.SlotOf(from, text.Text(name))));
        for (const TNames::TName name : text.Names())
            text.Add(from, name);
        EXPECT_EQ(from.Size(), text.Names().size());
        EXPECT_TRUE(text.HoldsAll(from, text.Names()));
    }
}

// A copy whose block cannot be allocated leaves the table it was assigned to
// whole: it finds its names and takes more.
TEST(NameTable, ACopyThatFailsLeavesTheTableWhole)
{
    if (!testing_support::AddressSpaceLimitWorks())
        GTEST_SKIP() << "no address-space limit under AddressSanitizer";
    constexpr std::size_t Budget = std::size_t{96} << 20;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < 60000; ++i)
        names.push_back(NameOf(i));
    const TNames text(names);
    const std::vector<TNames::TName> some = Part(text, 0, 30000);
    const std::vector<TNames::TName> more = Part(text, 30000, names.size());
    EXPECT_EQ(testing_support::AnswerWithin(Budget,
                                            [&]
                                            {
                                                TNameTable table;
                                                for (const TNames::TName name : some)
                                                    text.Add(table, name);
                                                // As large as the budget allows once.
                                                const TNameTable large((Budget / 6) * 2 / 3);
                                                try
                                                {
                                                    table = large;
                                                    return false;
                                                }
                                                catch (const std::bad_alloc&)
                                                {
                                                }
                                                if (!text.HoldsAll(table, some))
                                                    return false;
                                                for (const TNames::TName name : more)
                                                    text.Add(table, name);
                                                return text.HoldsAll(table, text.Names());
                                            }),
              true);
}

} // namespace
