#pragma once
// The importer's country list: each name once, in byte order (a name that
// starts a longer one first), with its code. Lists of a million names are
// read at every start, so the names lie one after another in one buffer and
// the map is a sorted vector of small entries into it, not a node per name.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Meteo::Import
{

class TCountryMap
{
    struct TEntry
    {
        std::uint32_t Offset; // of the name in the buffer
        std::uint32_t Length;
        std::int32_t Code;
    };

public:
    // A name and its code; the name lives until the map changes.
    using value_type = std::pair<std::string_view, int>;

    class const_iterator
    {
    public:
        using value_type = TCountryMap::value_type;
        using difference_type = std::ptrdiff_t;
        value_type operator*() const { return {map_->NameOf(*entry_), entry_->Code}; }
        const_iterator& operator++() noexcept
        {
            ++entry_;
            return *this;
        }
        bool operator==(const const_iterator& other) const noexcept
        {
            return entry_ == other.entry_;
        }
        bool operator!=(const const_iterator& other) const noexcept
        {
            return entry_ != other.entry_;
        }

    private:
        friend class TCountryMap;
        const_iterator(const TCountryMap* map, const TEntry* entry) noexcept
            : map_(map), entry_(entry)
        {
        }
        const TCountryMap* map_;
        const TEntry* entry_;
    };
    using iterator = const_iterator;

    // Filled in the order of a file's lines: of equal names the first added
    // is kept. One sort at the end instead of a search per line.
    class TBuilder
    {
    public:
        void Add(std::string_view name, int code);
        TCountryMap Finish() &&;

    private:
        std::string names_;
        std::vector<TEntry> entries_;
        // Every name so far after the one before it, as in a list this
        // program wrote: nothing to sort.
        bool ordered_ = true;
        bool hasEmpty_ = false;
    };

    TCountryMap() = default;
    // Of equal names the first is kept.
    TCountryMap(std::initializer_list<value_type> countries);

    std::size_t Count() const noexcept { return entries_.size(); }
    bool Empty() const noexcept { return entries_.empty(); }
    void Clear() noexcept;
    // The name's code; none when the name is absent.
    std::optional<int> Find(std::string_view name) const;
    // Adds the name with the code; a name already present keeps its code.
    // False then.
    bool Add(std::string_view name, int code);
    // Adds the names of other that this lacks, with their codes.
    void Merge(const TCountryMap& other);

    const_iterator begin() const noexcept { return {this, entries_.data()}; }
    const_iterator end() const noexcept { return {this, entries_.data() + entries_.size()}; }

    friend bool operator==(const TCountryMap& a, const TCountryMap& b);

private:
    std::string_view NameOf(const TEntry& entry) const noexcept
    {
        return std::string_view(names_).substr(entry.Offset, entry.Length);
    }
    // The first entry whose name is not before name.
    std::vector<TEntry>::const_iterator LowerBound(std::string_view name) const;
    // Appends the name to the buffer; its entry.
    static TEntry Append(std::string& names, std::string_view name, int code);

    std::string names_;
    std::vector<TEntry> entries_;
};

} // namespace Meteo::Import
