#pragma once
// The hash table behind the index of an INI file: the offsets of lines, whose
// names are read from the text when they are compared, in slots chosen by a
// keyed hash of the folded name.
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

struct TNameHashKey
{
    std::uint64_t K0 = 0;
    std::uint64_t K1 = 0;
};

// This process's key.
const TNameHashKey& ProcessNameHashKey() noexcept;

// SipHash-1-3 of bytes under a key.
std::uint64_t NameHash(std::string_view bytes, const TNameHashKey& key) noexcept;

// Open addressing with linear probing over line offsets; a slot holds the
// offset + 1 of its line (0: free) and a byte of the line's hash, which
// spares most probes a look at the text.
class TNameTable
{
public:
    using TOffset = std::uint32_t;

    // Empty, without a block: a probe ends at once, the first Add allocates.
    // A table moved from is left so.
    TNameTable() noexcept = default;
    // Room for entries names without growing.
    explicit TNameTable(std::size_t entries);
    TNameTable(const TNameTable& other);
    TNameTable& operator=(const TNameTable& other);
    TNameTable(TNameTable&& other) noexcept
        : block_(std::move(other.block_)), slots_(std::exchange(other.slots_, noSlots_)),
          tags_(std::exchange(other.tags_, noTags_)), capacity_(std::exchange(other.capacity_, 0)),
          entries_(std::exchange(other.entries_, 0))
    {
    }
    TNameTable& operator=(TNameTable&& other) noexcept
    {
        if (this != &other)
        {
            block_ = std::move(other.block_);
            slots_ = std::exchange(other.slots_, noSlots_);
            tags_ = std::exchange(other.tags_, noTags_);
            capacity_ = std::exchange(other.capacity_, 0);
            entries_ = std::exchange(other.entries_, 0);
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

    // The slot of the line that match takes, or the free slot where the
    // probe ends.
    template <class TMatch> std::size_t Probe(std::uint64_t hash, TMatch match) const
    {
        const auto tag = static_cast<std::uint8_t>(hash);
        std::size_t slot = HomeSlot(hash, capacity_);
        for (; slots_[slot] != 0; slot = slot + 1 == capacity_ ? 0 : slot + 1)
        {
            if (tags_[slot] == tag && match(slots_[slot] - 1))
                return slot;
        }
        return slot;
    }

    std::size_t Size() const noexcept { return entries_; }
    std::size_t Capacity() const noexcept { return capacity_; }

    // Whether a slot holds a line, and the line it holds.
    bool Holds(std::size_t slot) const noexcept { return slots_[slot] != 0; }
    TOffset LineAt(std::size_t slot) const noexcept { return slots_[slot] - 1; }
    void Replace(std::size_t slot, TOffset line) noexcept { slots_[slot] = line + 1; }

    // Puts the line into the free slot that its probe ended at; grows the
    // table, taking each line's hash from hashOf, when it gets too full.
    template <class THashOf>
    void Add(std::size_t slot, TOffset line, std::uint64_t hash, THashOf hashOf)
    {
        if (capacity_ == 0)
        {
            *this = TNameTable(1);
            slot = Probe(hash, [](TOffset) { return false; });
        }
        Fill(slot, line, hash);
        if (entries_ * 5 > capacity_ * 4)
        {
            TNameTable grown(2 * entries_);
            for (std::size_t i = 0; i < capacity_; ++i)
            {
                if (slots_[i] != 0)
                {
                    const std::uint64_t h = hashOf(slots_[i] - 1);
                    grown.Fill(grown.Probe(h, [](TOffset) { return false; }), slots_[i] - 1, h);
                }
            }
            *this = std::move(grown);
        }
    }

private:
    struct TFree
    {
        void operator()(void* block) const noexcept { std::free(block); }
    };

    void Fill(std::size_t slot, TOffset line, std::uint64_t hash) noexcept
    {
        slots_[slot] = line + 1;
        tags_[slot] = static_cast<std::uint8_t>(hash);
        ++entries_;
    }

    void Allocate(std::size_t capacity);

    // The slots, then their tags, in one block.
    std::unique_ptr<void, TFree> block_;
    // Without a block, one free slot that nothing writes: Fill and Replace
    // only ever reach a slot of a block.
    static inline constinit TOffset noSlots_[1] = {0};
    static inline constinit std::uint8_t noTags_[1] = {0};
    TOffset* slots_ = noSlots_;
    std::uint8_t* tags_ = noTags_;
    std::size_t capacity_ = 0;
    std::size_t entries_ = 0;
};
