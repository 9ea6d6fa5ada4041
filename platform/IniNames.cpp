#include "platform/IniNames.h"

#include "platform/NameTable.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace IniNames
{

namespace
{

// Eight bytes at a time, for the names of usual files.
constexpr std::uint64_t EachByte = 0x0101010101010101u;
constexpr std::uint64_t HighBits = 0x80 * EachByte;

std::uint64_t WordAt(const char* bytes) noexcept
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Bit 7 set in a byte of word that is zero; never when none is.
std::uint64_t ZeroBytes(std::uint64_t word) noexcept
{
    return (word - EachByte) & ~word & HighBits;
}

// The size < 8 bytes at bytes in the low bytes of a word, the rest zero,
// from overlapping loads (on a little-endian host).
std::uint64_t ShortWord(const char* bytes, std::size_t size) noexcept
{
    if (size >= 4)
    {
        std::uint32_t low;
        std::uint32_t high;
        std::memcpy(&low, bytes, sizeof low);
        std::memcpy(&high, bytes + size - 4, sizeof high);
        return low | std::uint64_t{high} << (8 * (size - 4));
    }
    if (size == 0)
        return 0;
    const auto byte = [&](std::size_t i)
    { return std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i); };
    return byte(0) | byte(size / 2) | byte(size - 1);
}

// The word of a text that holds its bytes from at to its end, fewer than
// eight: the text's last eight bytes, which overlap bytes before at, or for
// a short text its bytes alone, the rest zero.
std::uint64_t LastWord(std::string_view text) noexcept
{
    return text.size() >= 8 ? WordAt(text.data() + text.size() - 8)
                            : ShortWord(text.data(), text.size());
}

constexpr bool LittleEndian = std::endian::native == std::endian::little;

// Below 0x80 a byte is a character of its own in both code pages.
std::size_t CharLength(std::string_view text, std::size_t pos, TCodePage codePage)
{
    return static_cast<unsigned char>(text[pos]) < 0x80 ? 1 : CharLengthAt(text, pos, codePage);
}

char FoldLower(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return static_cast<char>(byte + (static_cast<unsigned char>(byte - 'A') < 26 ? 'a' - 'A' : 0));
}

// FoldLower of each byte: a byte below 0x80 whose value lies from "A" to "Z"
// has bit 7 set in exactly one of the two sums.
std::uint64_t FoldWord(std::uint64_t word) noexcept
{
    const std::uint64_t low = word & ~HighBits;
    const std::uint64_t upper =
        ((low + (0x80 - 'A') * EachByte) ^ (low + (0x80 - 'Z' - 1) * EachByte)) & ~word & HighBits;
    return word | (upper >> 2);
}

// Folds a name as AsciiLowerCase does under a code page, handing each byte to
// take: letters standing alone as characters are made small.
template <class TTake> void ForEachFolded(std::string_view name, TCodePage codePage, TTake take)
{
    if (codePage == TCodePage::Utf8)
    {
        // No byte of a UTF-8 sequence is below 0x80, so every letter stands
        // alone.
        for (const char c : name)
            take(FoldLower(c));
        return;
    }
    for (std::size_t pos = 0; pos < name.size();)
    {
        const std::size_t length = CharLength(name, pos, codePage);
        if (length == 1)
        {
            take(FoldLower(name[pos]));
        }
        else
        {
            for (std::size_t i = 0; i < length; ++i)
                take(name[pos + i]);
        }
        pos += length;
    }
}

// Whether two names of one size fold alike under one code page; b holds no
// NUL, and a "=" in b matches nothing, as no key holds one. Under one code
// page two names fold alike exactly when their characters do, one by one.
bool FoldAlike(std::string_view a, std::string_view b, TCodePage codePage)
{
    const std::size_t size = b.size();
    if constexpr (LittleEndian)
    {
        // Words, the last one overlapping. Under CP932 a byte of 0x80 or
        // more leaves the answer to the characters, unless words already
        // differ: folding every letter, words never differ where the
        // characters do not.
        const bool doubleBytes = codePage != TCodePage::Utf8;
        bool byWords = true;
        const auto same = [&](std::uint64_t word, std::uint64_t asked)
        {
            if (doubleBytes && ((word | asked) & HighBits) != 0)
                byWords = false;
            return ZeroBytes(asked ^ ('=' * EachByte)) == 0 && FoldWord(word) == FoldWord(asked);
        };
        std::size_t at = 0;
        for (; at + 8 <= size; at += 8)
        {
            if (!same(WordAt(a.data() + at), WordAt(b.data() + at)))
                return false;
        }
        if (at < size && !same(LastWord(a), LastWord(b)))
            return false;
        if (byWords)
            return true;
    }
    for (std::size_t at = 0; at < size;)
    {
        const std::size_t length = CharLength(a, at, codePage);
        if (length != CharLength(b, at, codePage))
            return false;
        if (length == 1 ? b[at] == '=' || FoldLower(a[at]) != FoldLower(b[at])
                        : a.substr(at, length) != b.substr(at, length))
            return false;
        at += length;
    }
    return true;
}

} // namespace

// A key that comes padded ends in many blanks: they go a word at a time.
std::string_view TrimBlanks(std::string_view text) noexcept
{
    while (!text.empty() && IsSpaceOrTab(text.front()))
    {
        text.remove_prefix(1);
    }
    if constexpr (LittleEndian)
    {
        while (text.size() >= 8)
        {
            const std::uint64_t others = WordAt(text.data() + text.size() - 8) ^ (' ' * EachByte);
            if (others != 0)
            {
                // The last byte that is no blank is the highest that differs.
                text.remove_suffix(static_cast<std::size_t>(std::countl_zero(others)) / 8);
                break;
            }
            text.remove_suffix(8);
        }
    }
    while (!text.empty() && IsSpaceOrTab(text.back()))
    {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view UpToNul(std::string_view text) noexcept
{
    // Names and values are short: words, the last one overlapping, below 64
    // bytes, memchr beyond.
    if (!LittleEndian || text.size() > 64)
        return text.substr(0, text.find('\0'));
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8)
    {
        if (const std::uint64_t zero = ZeroBytes(WordAt(text.data() + at)))
            return text.substr(0, at + static_cast<std::size_t>(std::countr_zero(zero)) / 8);
    }
    if (at == text.size())
        return text;
    // A short text's word is padded with bytes that are not zero.
    const std::size_t from = text.size() >= 8 ? text.size() - 8 : 0;
    const std::uint64_t word =
        text.size() >= 8 ? LastWord(text) : LastWord(text) | ~std::uint64_t{0} << (8 * text.size());
    if (const std::uint64_t zero = ZeroBytes(word))
        return text.substr(0, from + static_cast<std::size_t>(std::countr_zero(zero)) / 8);
    return text;
}

std::string_view SectionHeaderName(std::string_view trimmedLine, TCodePage codePage)
{
    std::size_t pos = 1;
    while (pos < trimmedLine.size() && trimmedLine[pos] != ']')
    {
        pos += CharLength(trimmedLine, pos, codePage);
    }
    return BareName(trimmedLine.substr(1, pos - 1));
}

std::optional<std::string_view> KeyOfLine(std::string_view line, std::size_t* equals)
{
    std::size_t start = 0;
    while (start < line.size() && IsSpaceOrTab(line[start]))
        ++start;
    if (start == line.size() || line[start] == ';' || line[start] == '[')
        return std::nullopt;
    const std::size_t at = line.find('=', start);
    if (at == std::string_view::npos)
        return std::nullopt;
    if (equals != nullptr)
        *equals = at;
    return TrimBlanks(UpToNul(line.substr(start, at - start)));
}

bool HoldsLineBreak(std::string_view text)
{
    return FindLineBreak(text.data(), text.data() + text.size()) != text.data() + text.size();
}

std::string_view ValueBehind(std::string_view text, std::size_t equals)
{
    const char* const begin = text.data() + equals + 1;
    const char* const end = FindLineBreak(begin, text.data() + text.size());
    return TrimBlanks(UpToNul(std::string_view(begin, static_cast<std::size_t>(end - begin))));
}

std::string OneLineValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (const char c : value)
    {
        if (c == '\r')
        {
            continue;
        }
        if (c == '\n')
        {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

TFoldedName::TFoldedName(std::string_view name, TCodePage codePage)
{
    char* out = inline_;
    if (name.size() > sizeof inline_)
    {
        heap_.resize(name.size());
        out = heap_.data();
    }
    // Words while each byte is a character of its own, the rest by
    // characters.
    std::size_t size = 0;
    for (; size + 8 <= name.size(); size += 8)
    {
        const std::uint64_t word = WordAt(name.data() + size);
        if (codePage != TCodePage::Utf8 && (word & HighBits) != 0)
            break;
        const std::uint64_t folded = FoldWord(word);
        std::memcpy(out + size, &folded, sizeof folded);
    }
    ForEachFolded(name.substr(size), codePage, [&](char c) { out[size++] = c; });
    view_ = std::string_view(out, size);
}

std::uint64_t HashOfFolded(std::string_view folded)
{
    return NameHash(folded, ProcessNameHashKey());
}

std::uint64_t HashOfName(std::string_view name, TCodePage codePage)
{
    return HashOfFolded(TFoldedName(name, codePage).View());
}

bool FoldsTo(std::string_view name, TCodePage codePage, std::string_view folded)
{
    if (name.size() != folded.size())
        return false;
    if (codePage == TCodePage::Utf8)
    {
        for (std::size_t i = 0; i < name.size(); ++i)
        {
            if (FoldLower(name[i]) != folded[i])
                return false;
        }
        return true;
    }
    std::size_t at = 0;
    bool same = true;
    ForEachFolded(name, codePage, [&](char c) { same = same && c == folded[at++]; });
    return same;
}

bool SameFolded(std::string_view a, std::string_view b, TCodePage codePage)
{
    if (a.size() != b.size())
        return false;
    const TFoldedName folded(a, codePage);
    return FoldsTo(b, codePage, folded.View());
}

bool SameKey(std::string_view key, TCodePage keyCodePage, std::string_view name,
             TCodePage nameCodePage)
{
    if (key.size() != name.size())
        return false;
    if (keyCodePage != nameCodePage)
        return FoldsTo(key, keyCodePage, TFoldedName(name, nameCodePage).View());
    return FoldAlike(key, name, keyCodePage);
}

std::uint64_t KeyPrint(std::string_view key)
{
    std::uint64_t print = (key.size() + 1) * 0x9E3779B97F4A7C15u;
    std::size_t at = 0;
    for (; at + 8 <= key.size(); at += 8)
        print = (print ^ FoldWord(WordAt(key.data() + at))) * 0xC2B2AE3D27D4EB4Fu;
    std::uint64_t tail = 0;
    if (at < key.size())
    {
        if constexpr (LittleEndian)
            tail = LastWord(key);
        else
            std::memcpy(&tail, key.data() + at, key.size() - at);
    }
    print = (print ^ FoldWord(tail)) * 0x165667B19E3779F9u;
    return (print ^ (print >> 29)) | 1;
}

bool TPrintSet::Take(std::uint64_t print)
{
    // At most half full: prints that do not collide by design then end their
    // probe within a few slots, and a probe of MaxProbe is all but out of
    // their reach.
    if ((count_ + 1) * 2 > slots_.size())
    {
        if (slots_.size() >= 2 * MaxPrints)
            return false;
        std::vector<std::uint64_t> grown(slots_.empty() ? 64 : 2 * slots_.size(), 0);
        for (const std::uint64_t taken : slots_)
        {
            if (taken == 0)
                continue;
            std::size_t slot = HomeSlot(taken, grown.size());
            while (grown[slot] != 0)
                slot = (slot + 1) & (grown.size() - 1);
            grown[slot] = taken;
        }
        slots_.swap(grown);
    }
    std::size_t slot = HomeSlot(print, slots_.size());
    for (std::size_t looked = 0; slots_[slot] != 0; ++looked)
    {
        if (looked == MaxProbe)
            return false;
        ++probes_;
        if (slots_[slot] == print)
            return false;
        slot = (slot + 1) & (slots_.size() - 1);
    }
    slots_[slot] = print;
    ++count_;
    return true;
}

} // namespace IniNames
