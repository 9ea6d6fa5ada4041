// The INI index on names built to collide: a language file of keys in one
// section, or of sections, whose names all start their probe in the same few
// slots under the index's hash as it would be without its key (the hash is
// keyed per process), against as many random names of the same shape. Each
// side parses its file and looks up every name, last first, so that the
// section's keys are indexed rather than read in order.
#include "RatioReporter.h"
#include "platform/CodePage.h"
#include "platform/IniDocument.h"
#include "platform/NameTable.h"

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

constexpr std::size_t Names = 30000;
// The crafted names start in the first of these slots of any table of up to
// four slots a name.
constexpr std::size_t Slots = 64;

// Eight small letters from a number: the name as the index hashes it.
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

struct TNames
{
    std::vector<std::string> Crafted;
    std::vector<std::string> Random;
};

const TNames& BuiltNames()
{
    static const TNames names = []
    {
        TNames built;
        // A hash whose high half is below this starts in one of the first
        // Slots slots of a table of up to 4 * Names slots.
        const std::uint64_t bound = (std::uint64_t{1} << 32) * Slots / (4 * Names);
        const TNameHashKey none{};
        for (std::uint64_t n = 0; built.Crafted.size() < Names; ++n)
        {
            const std::string name = NameOf(n);
            if ((NameHash(name, none) >> 32) < bound)
                built.Crafted.push_back(name);
        }
        for (std::uint64_t n = 0; built.Random.size() < Names; ++n)
            built.Random.push_back(NameOf(n * 7919 + 104729));
        return built;
    }();
    return names;
}

// How many slots of a table for all the names the crafted ones start in,
// under the hash without its key.
std::size_t StartSlots(const std::vector<std::string>& names)
{
    const std::size_t capacity = TNameTable(names.size()).Capacity();
    std::set<std::size_t> slots;
    for (const std::string& name : names)
        slots.insert(TNameTable::HomeSlot(NameHash(name, TNameHashKey{}), capacity));
    return slots.size();
}

std::string KeysFile(const std::vector<std::string>& names)
{
    std::string text = "[Names]\r\n";
    for (const std::string& name : names)
        text += name + "=v\r\n";
    return text;
}

std::string SectionsFile(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += "[" + name + "]\r\nKey=v\r\n";
    return text;
}

// Parses the file and looks up every name, last first; false when a name
// reads other than "v".
template <class TLookUp>
bool ParseAndLookUp(const std::string& file, const std::vector<std::string>& names, TLookUp lookUp)
{
    const TIniDocument document(file);
    bool all = true;
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        all = lookUp(document, *name) == std::optional<std::string>("v") && all;
    return all;
}

template <class TFile, class TLookUp>
void CompareCollidingWithRandom(benchmark::State& state, TFile makeFile, TLookUp lookUp,
                                const char* what)
{
    SetSystemCodePage(TCodePage::Utf8);
    const TNames& names = BuiltNames();
    const std::string crafted = makeFile(names.Crafted);
    const std::string random = makeFile(names.Random);
    if (!ParseAndLookUp(crafted, names.Crafted, lookUp) ||
        !ParseAndLookUp(random, names.Random, lookUp))
    {
        bench_support::Skip(state, "a name did not read back");
        return;
    }
    bench_support::TComparison comparison(std::string(what) + " built to collide",
                                          "as many random names", "1.5");
    std::ostringstream note;
    note.imbue(std::locale::classic());
    note << "under the index's hash without its key, the " << names.Crafted.size()
         << " names start in " << StartSlots(names.Crafted) << " of the "
         << TNameTable(Names).Capacity() << " slots of a table for them (the random ones in "
         << StartSlots(names.Random) << ")";
    comparison.Note = note.str();
    bench_support::Compare(
        state, comparison,
        bench_support::Timed(
            [&] { benchmark::DoNotOptimize(ParseAndLookUp(crafted, names.Crafted, lookUp)); }),
        bench_support::Timed(
            [&] { benchmark::DoNotOptimize(ParseAndLookUp(random, names.Random, lookUp)); }));
}

void KeysBuiltToCollide(benchmark::State& state)
{
    CompareCollidingWithRandom(
        state, KeysFile,
        [](const TIniDocument& document, const std::string& name)
        { return document.Value("Names", name); },
        "keys of one section");
}

void SectionsBuiltToCollide(benchmark::State& state)
{
    CompareCollidingWithRandom(
        state, SectionsFile,
        [](const TIniDocument& document, const std::string& name)
        { return document.Value(name, "Key"); },
        "sections");
}

} // namespace

int main(int argc, char** argv)
{
    bench_support::AddComparison("KeysBuiltToCollide", KeysBuiltToCollide);
    bench_support::AddComparison("SectionsBuiltToCollide", SectionsBuiltToCollide);
    return bench_support::Main(argc, argv);
}
