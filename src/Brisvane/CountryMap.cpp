#include "Brisvane/CountryMap.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Meteo::Import
{

TCountryMap::TEntry TCountryMap::Append(std::string& names, std::string_view name, int code)
{
    // Offsets are 32 bits to keep the entries small; a list read from a file
    // stays far below this.
    if (name.size() > std::numeric_limits<std::uint32_t>::max() - names.size())
        throw std::length_error("country list too long");
    const TEntry entry{static_cast<std::uint32_t>(names.size()),
                       static_cast<std::uint32_t>(name.size()), code};
    names.append(name);
    return entry;
}

void TCountryMap::TBuilder::Add(std::string_view name, int code)
{
    // Empty names all lie at one offset, which cannot tell their lines apart
    // in the sort: the first is kept here.
    if (name.empty())
    {
        if (hasEmpty_)
            return;
        hasEmpty_ = true;
    }
    if (ordered_ && !entries_.empty())
    {
        const TEntry& last = entries_.back();
        ordered_ = std::string_view(names_).substr(last.Offset, last.Length) < name;
    }
    entries_.push_back(Append(names_, name, code));
}

TCountryMap TCountryMap::TBuilder::Finish() &&
{
    const auto nameOf = [this](const TEntry& entry)
    { return std::string_view(names_).substr(entry.Offset, entry.Length); };
    TCountryMap map;
    if (!ordered_)
    {
        // Names lie in the buffer in the order they came, so the offset
        // orders equal names by their line.
        std::sort(entries_.begin(), entries_.end(),
                  [&](const TEntry& a, const TEntry& b)
                  {
                      const int order = nameOf(a).compare(nameOf(b));
                      return order != 0 ? order < 0 : a.Offset < b.Offset;
                  });
        const auto kept =
            std::unique(entries_.begin(), entries_.end(),
                        [&](const TEntry& a, const TEntry& b) { return nameOf(a) == nameOf(b); });
        if (kept != entries_.end())
        {
            // Names given more than once are held once: the buffer is built
            // anew from the names kept, and the entries shrink to them.
            entries_.erase(kept, entries_.end());
            std::size_t bytes = 0;
            for (const TEntry& entry : entries_)
                bytes += entry.Length;
            map.names_.reserve(bytes);
            for (TEntry& entry : entries_)
                entry = Append(map.names_, nameOf(entry), entry.Code);
            std::string().swap(names_);
            map.entries_.assign(entries_.begin(), entries_.end());
            return map;
        }
    }
    map.names_ = std::move(names_);
    map.entries_ = std::move(entries_);
    return map;
}

TCountryMap::TCountryMap(std::initializer_list<value_type> countries)
{
    TBuilder builder;
    for (const auto& [name, code] : countries)
        builder.Add(name, code);
    *this = std::move(builder).Finish();
}

void TCountryMap::Clear() noexcept
{
    names_.clear();
    entries_.clear();
}

std::vector<TCountryMap::TEntry>::const_iterator
TCountryMap::LowerBound(std::string_view name) const
{
    return std::lower_bound(entries_.begin(), entries_.end(), name,
                            [this](const TEntry& entry, std::string_view wanted)
                            { return NameOf(entry) < wanted; });
}

std::optional<int> TCountryMap::Find(std::string_view name) const
{
    const auto found = LowerBound(name);
    if (found == entries_.end() || NameOf(*found) != name)
        return std::nullopt;
    return found->Code;
}

bool TCountryMap::Add(std::string_view name, int code)
{
    const auto at = LowerBound(name);
    if (at != entries_.end() && NameOf(*at) == name)
        return false;
    const std::size_t index = static_cast<std::size_t>(at - entries_.begin());
    const TEntry entry = Append(names_, name, code);
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), entry);
    return true;
}

void TCountryMap::Merge(const TCountryMap& other)
{
    // Both in order: one pass, whatever their sizes.
    std::vector<TEntry> merged;
    merged.reserve(entries_.size());
    auto mine = entries_.cbegin();
    for (const TEntry& theirs : other.entries_)
    {
        const std::string_view name = other.NameOf(theirs);
        while (mine != entries_.cend() && NameOf(*mine) < name)
            merged.push_back(*mine++);
        if (mine != entries_.cend() && NameOf(*mine) == name)
            continue;
        merged.push_back(Append(names_, name, theirs.Code));
    }
    merged.insert(merged.end(), mine, entries_.cend());
    entries_ = std::move(merged);
}

bool operator==(const TCountryMap& a, const TCountryMap& b)
{
    if (a.Count() != b.Count())
        return false;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
    {
        if (*x != *y)
            return false;
    }
    return true;
}

} // namespace Meteo::Import
