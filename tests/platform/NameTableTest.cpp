// The INI index's defence against names chosen to collide: its hash is keyed,
// the key drawn anew by every process, so that names found offline to share
// a few slots under the hash without its key spread like any others.
#include "platform/NameTable.h"

#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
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

} // namespace
