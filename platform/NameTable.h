#pragma once
// The hash table behind the index of an INI file: names as offsets into the
// text, in slots chosen by a keyed hash of the folded name.
//
// The key is drawn at random once per process, so that nobody can choose
// names beforehand that fall into the same few slots: a language file built
// that way would otherwise make every parse and look-up quadratic.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

struct TNameHashKey
{
    std::uint64_t K0 = 0;
    std::uint64_t K1 = 0;
};

// This process's key.
const TNameHashKey& ProcessNameHashKey() noexcept;

// SipHash-1-3 of bytes under a key.
std::uint64_t NameHash(std::string_view bytes, const TNameHashKey& key) noexcept;

// Open addressing with linear probing over names: a slot holds the offset + 1
// of its name's first byte (0: free), a byte of the name's hash, which spares
// most probes a look at the text, and the name's length, so that a probe
// compares the name alone and never reads the line it stands in again. The
// table keeps the names that went in and knows nothing of lines.
class TNameTable
{
public:
    using TOffset = std::uint32_t;

    // A name as the bytes [Start, Start + Length) of the text it stands in.
    struct TName
    {
        TOffset Start;
        TOffset Length;
    };

    // Empty, without a block: a probe ends at once, the first Add allocates.
    // A table moved from is left so.
    TNameTable() noexcept = default;
    // Room for entries names without growing.
    explicit TNameTable(std::size_t entries);
    TNameTable(const TNameTable& other);
    TNameTable& operator=(const TNameTable& other);
    TNameTable(TNameTable&& other) noexcept
        : block_(std::move(other.block_)), starts_(std::exchange(other.starts_, noStarts_)),
          marks_(std::exchange(other.marks_, noMarks_)),
          capacity_(std::exchange(other.capacity_, 0)), entries_(std::exchange(other.entries_, 0)),
          long_(std::move(other.long_))
    {
        other.long_.clear();
    }
    TNameTable& operator=(TNameTable&& other) noexcept
    {
        if (this != &other)
        {
            block_ = std::move(other.block_);
            starts_ = std::exchange(other.starts_, noStarts_);
            marks_ = std::exchange(other.marks_, noMarks_);
            capacity_ = std::exchange(other.capacity_, 0);
            entries_ = std::exchange(other.entries_, 0);
            long_ = std::move(other.long_);
            other.long_.clear();
        }
        return *this;
    }

    // The slot that a hash starts its probe at: the high half of the hash
    // scaled to the capacity, so a hash below 2^64 * k / capacity starts in
    // one of the first k slots.
    static std::size_t HomeSlot(std::uint64_t hash, std::size_t capacity) noexcept
    {
        return static_cast<std::size_t>(((hash >> 32) * capacity) >> 32);
    }

    // The slot of the name that match (called with a TName) takes, or the
    // free slot where the probe ends.
    template <class TMatch> std::size_t Probe(std::uint64_t hash, TMatch match) const
    {
        const auto tag = static_cast<std::uint8_t>(hash);
        std::size_t slot = HomeSlot(hash, capacity_);
        for (; starts_[slot] != 0; slot = slot + 1 == capacity_ ? 0 : slot + 1)
        {
            if (marks_[slot].Tag == tag && match(NameAt(slot)))
                return slot;
        }
        return slot;
    }

    std::size_t Size() const noexcept { return entries_; }
    std::size_t Capacity() const noexcept { return capacity_; }

    // Whether a slot holds a name, and the name it holds.
    bool Holds(std::size_t slot) const noexcept { return starts_[slot] != 0; }
    TName NameAt(std::size_t slot) const noexcept
    {
        const TOffset start = starts_[slot] - 1;
        const std::uint8_t length = marks_[slot].Length;
        return TName{start, length < LongName ? TOffset{length} : LongLength(start)};
    }
    // Puts another copy of the slot's name in its place.
    void Replace(std::size_t slot, TName name);

    // Puts the name into the free slot that its probe ended at; grows the
    // table, taking each name's hash from hashOf, when it gets too full.
    template <class THashOf>
    void Add(std::size_t slot, TName name, std::uint64_t hash, THashOf hashOf)
    {
        if (capacity_ == 0)
        {
            *this = TNameTable(1);
            slot = FreeSlot(hash);
        }
        KeepLength(name);
        Fill(slot, name, hash);
        if (entries_ * 5 > capacity_ * 4)
        {
            TNameTable grown(2 * entries_);
            for (std::size_t i = 0; i < capacity_; ++i)
            {
                if (starts_[i] != 0)
                {
                    const TName kept = NameAt(i);
                    const std::uint64_t h = hashOf(kept);
                    grown.Fill(grown.FreeSlot(h), kept, h);
                }
            }
            grown.long_.swap(long_);
            *this = std::move(grown);
        }
    }

private:
    struct TFree
    {
        void operator()(void* block) const noexcept { std::free(block); }
    };
    // A slot's byte of the hash and its name's length, or LongName for a
    // name of that many bytes or more, whose length long_ keeps: names are
    // short, and a slot stays six bytes.
    struct TMarks
    {
        std::uint8_t Tag;
        std::uint8_t Length;
    };
    static constexpr std::uint8_t LongName = 0xFF;
    static constexpr std::uint8_t LengthMark(TOffset length) noexcept
    {
        return length < LongName ? static_cast<std::uint8_t>(length) : LongName;
    }

    // Where a probe of the hash ends, its names never looked at.
    std::size_t FreeSlot(std::uint64_t hash) const noexcept
    {
        std::size_t slot = HomeSlot(hash, capacity_);
        while (starts_[slot] != 0)
            slot = slot + 1 == capacity_ ? 0 : slot + 1;
        return slot;
    }
    void Fill(std::size_t slot, TName name, std::uint64_t hash) noexcept
    {
        starts_[slot] = name.Start + 1;
        marks_[slot] = TMarks{static_cast<std::uint8_t>(hash), LengthMark(name.Length)};
        ++entries_;
    }
    void KeepLength(TName name);
    TOffset LongLength(TOffset start) const noexcept;
    void Allocate(std::size_t capacity);

    // The starts, then the marks, in one block.
    std::unique_ptr<void, TFree> block_;
    // Without a block, one free slot that nothing writes: Fill and Replace
    // only ever reach a slot of a block.
    static inline constinit TOffset noStarts_[1] = {0};
    static inline constinit TMarks noMarks_[1] = {{0, 0}};
    TOffset* starts_ = noStarts_;
    TMarks* marks_ = noMarks_;
    std::size_t capacity_ = 0;
    std::size_t entries_ = 0;
    // The long names that went in, by their start; one replaced stays, as
    // its bytes stay in the text.
    std::vector<TName> long_;
};
