// The INI index on names built to collide: a language file of keys in one
// section, or of sections, whose names all start their probe in the same few
// slots under the index's hash as it would be without its key (the hash is
// keyed per process), against as many random names of the same shape. Each
// side parses its file and looks up every name, last first, so that the
// section's keys are indexed rather than read in order.
//
// And the index on copies of one name behind one long first line, each copy
// compared with that line's name, at 1, 4 and 16 MiB against a file of as
// many distinct names of the same size: keys behind a first key line of long
// leading blanks or of long blanks after its name, sections (copies and case
// variants) behind a long first section line. Each side parses its file,
// looks up a key that is missing, which has the section indexed, and the
// first line's name. And look-ups that miss after a key was found, behind a
// key line of long leading blanks.
#include "RatioReporter.h"
#include "platform/CodePage.h"
#include "platform/IniDocument.h"
#include "platform/NameTable.h"

#include <algorithm>
#include <cstdint>
#include <functional>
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

constexpr std::size_t MiB = std::size_t{1} << 20;

// The name of the i-th line of a file.
using TNameOf = std::function<std::string(std::size_t)>;

// Lines made by line(i), each of name(i), behind first up to size bytes.
std::string FileOf(std::string first, std::size_t size,
                   const std::function<std::string(const std::string&)>& line, const TNameOf& name)
{
    std::string text = std::move(first);
    text.reserve(size);
    for (std::size_t i = 1;; ++i)
    {
        const std::string next = line(name(i));
        if (text.size() + next.size() > size)
            return text;
        text += next;
    }
}

std::string KeyLine(const std::string& name)
{
    return name + "=2\r\n";
}

std::string KeysBehindLeadingBlanks(std::size_t size, const TNameOf& name)
{
    return FileOf("[S]\r\n" + std::string(size / 2, ' ') + name(0) + "=1\r\n", size, KeyLine, name);
}

std::string KeysBehindBlanksAfterTheName(std::size_t size, const TNameOf& name)
{
    return FileOf("[S]\r\n" + name(0) + std::string(size / 2, ' ') + "=1\r\n", size, KeyLine, name);
}

std::string SectionsBehindALongSectionLine(std::size_t size, const TNameOf& name)
{
    return FileOf(
        "[" + name(0) + "]" + std::string(size / 2, ' ') + "\r\nK=1\r\n", size,
        [](const std::string& section) { return "[" + section + "]\r\n"; }, name);
}

struct TCopiesShape
{
    const char* Name;
    const char* What;
    std::string (*File)(std::size_t size, const TNameOf& name);
    bool Sections;
};

void CompareCopiesWithDistinct(benchmark::State& state, const TCopiesShape& shape, std::size_t size)
{
    SetSystemCodePage(TCodePage::Utf8);
    // Copies of one name, for sections in both cases; the distinct names
    // are as long.
    const TNameOf copy = [&](std::size_t i)
    { return shape.Sections && i % 2 == 1 ? std::string("AAAAAAAA") : std::string("aaaaaaaa"); };
    const TNameOf distinct = [](std::size_t i) { return NameOf(i * 7919 + 104729); };
    const std::string copies = shape.File(size, copy);
    const std::string names = shape.File(size, distinct);
    const auto parseAndLookUp = [&](const std::string& file, const std::string& first)
    {
        const TIniDocument document(file);
        if (shape.Sections)
            return !document.Value("missing", "K") && document.Value(first, "K") == "1";
        return !document.Value("S", "missing") && document.Value("S", first) == "1";
    };
    if (copies.size() != names.size() || !parseAndLookUp(copies, copy(0)) ||
        !parseAndLookUp(names, distinct(0)))
    {
        bench_support::Skip(state, "the files differ in size or a name did not read back");
        return;
    }
    std::ostringstream product;
    product.imbue(std::locale::classic());
    product << shape.What << ", " << size / MiB << " MiB";
    bench_support::TComparison comparison(product.str(), "as many distinct names", "1.5");
    std::ostringstream note;
    note.imbue(std::locale::classic());
    note << std::count(copies.begin(), copies.end(), '\n') << " lines, the first name's of "
         << size / 2 / 1024 << " KiB and more";
    comparison.Note = note.str();
    bench_support::Compare(
        state, comparison,
        bench_support::Timed([&] { benchmark::DoNotOptimize(parseAndLookUp(copies, copy(0))); }),
        bench_support::Timed([&]
                             { benchmark::DoNotOptimize(parseAndLookUp(names, distinct(0))); }));
}

const TCopiesShape CopiesShapes[] = {
    {"KeyCopiesBehindLeadingBlanks", "copies of one key behind a key line of leading blanks",
     KeysBehindLeadingBlanks, false},
    {"KeyCopiesBehindBlanksAfterTheName",
     "copies of one key behind a key line of blanks after its name", KeysBehindBlanksAfterTheName,
     false},
    {"SectionCopiesBehindALongSectionLine",
     "copies and case variants of one section behind a long section line",
     SectionsBehindALongSectionLine, true},
};

// After a key found by its probe, the key line behind it is tried first at
// every later look-up of the section: those that miss, as a catalogue's do
// in a file that holds few of its keys, compare with that line's name. Here
// that line is one of 16 MiB of leading blanks, against the same file where
// the line tried first is a plain one.
void CompareNextKeyLineBehindBlanks(benchmark::State& state)
{
    SetSystemCodePage(TCodePage::Utf8);
    constexpr std::size_t Size = 16 * MiB;
    const std::string head = "[S]\r\nk0=0\r\nk1=1\r\n";
    const std::string file = head + std::string(Size - head.size() - 6, ' ') + "zz=2\r\n";
    std::vector<std::string> missing;
    for (int i = 0; i < 300; ++i)
        missing.push_back("Missing" + std::to_string(i));
    // Found by its probe: the key line behind it is tried first from then on.
    const auto parseAndLookUp = [&](const char* found, const char* value)
    {
        const TIniDocument document(file);
        bool all = !document.Value("S", "missing") && document.Value("S", found) == value;
        for (const std::string& key : missing)
            all = !document.Value("S", key) && all;
        return all;
    };
    if (!parseAndLookUp("k1", "1") || !parseAndLookUp("k0", "0"))
    {
        bench_support::Skip(state, "a key did not read back");
        return;
    }
    bench_support::TComparison comparison(
        "300 look-ups that miss, a key line of 16 MiB of leading blanks tried first",
        "a plain one tried first", "1.5");
    bench_support::Compare(
        state, comparison,
        bench_support::Timed([&] { benchmark::DoNotOptimize(parseAndLookUp("k1", "1")); }),
        bench_support::Timed([&] { benchmark::DoNotOptimize(parseAndLookUp("k0", "0")); }));
}

} // namespace

int main(int argc, char** argv)
{
    bench_support::AddComparison("KeysBuiltToCollide", KeysBuiltToCollide);
    bench_support::AddComparison("SectionsBuiltToCollide", SectionsBuiltToCollide);
    for (const TCopiesShape& shape : CopiesShapes)
    {
        for (const std::size_t size : {1 * MiB, 4 * MiB, 16 * MiB})
        {
            bench_support::AddComparison(std::string(shape.Name) + "/" +
                                             std::to_string(size / MiB) + "MiB",
                                         [&shape, size](benchmark::State& state)
                                         { CompareCopiesWithDistinct(state, shape, size); });
        }
    }
    bench_support::AddComparison("NextKeyLineBehindBlanks", CompareNextKeyLineBehindBlanks);
    return bench_support::Main(argc, argv);
}
