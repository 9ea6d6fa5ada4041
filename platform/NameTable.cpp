/*
 * Implements the keyed name hash and the storage of the name table. The key is drawn on the first
 * call to ProcessNameHashKey, from getrandom, or when that yields too few bytes, from the clock,
 * the process id and a stack address mixed by SplitMix. NameHash runs the rounds of TSipState over
 * the name under that key. The table keeps its starts and marks in one calloc block. long_, sorted
 * by start, holds the true length of every name too long for its mark, and LongLength searches it.
 */
#include "platform/NameTable.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>

#include <sys/random.h>
#include <unistd.h>

namespace
{

// Steps the state by a fixed odd amount and scrambles the sum, so two calls on one state give K0
// and K1 two different words.
std::uint64_t SplitMix(std::uint64_t& state) noexcept
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

TNameHashKey DrawKey() noexcept
{
    unsigned char bytes[16];
    std::size_t got = 0;
    while (got < sizeof bytes)
    {
        // With GRND_NONBLOCK the call fails rather than waits while the pool is not ready. A short
        // read goes on from got, and EINTR retries. Any other error leaves got short, which sends
        // the key to the clock.
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, GRND_NONBLOCK);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EINTR)
            break;
    }
    TNameHashKey key;
    if (got == sizeof bytes)
    {
        std::memcpy(&key.K0, bytes, 8);
        std::memcpy(&key.K1, bytes + 8, 8);
        return key;
    }
    // No random bytes yet (a system still starting): the clock, the process
    // and where its stack lies still differ from one run to the next.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t state =
        static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
        (static_cast<std::uint64_t>(getpid()) << 16) ^ reinterpret_cast<std::uintptr_t>(&now);
    key.K0 = SplitMix(state);
    key.K1 = SplitMix(state);
    return key;
}

std::uint64_t Rotate(std::uint64_t x, int bits) noexcept
{
    return (x << bits) | (x >> (64 - bits));
}

struct TSipState
{
    std::uint64_t V0, V1, V2, V3;

    void Round() noexcept
    {
        V0 += V1;
        V1 = Rotate(V1, 13) ^ V0;
        V0 = Rotate(V0, 32);
        V2 += V3;
        V3 = Rotate(V3, 16) ^ V2;
        V0 += V3;
        V3 = Rotate(V3, 21) ^ V0;
        V2 += V1;
        V1 = Rotate(V1, 17) ^ V2;
        V2 = Rotate(V2, 32);
    }

    void Compress(std::uint64_t word) noexcept
    {
        V3 ^= word;
        Round();
        V0 ^= word;
    }
};

// The words in the host's byte order: the hash need only be the same within
// one process.
std::uint64_t WordAt(const char* bytes, std::size_t count) noexcept
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, count);
    return word;
}

} // namespace

std::uint64_t NameHash(std::string_view bytes, const TNameHashKey& key) noexcept
{
    // The two key halves are mixed into four fixed constants, so no state starts all zero.
    TSipState state{key.K0 ^ 0x736f6d6570736575u, key.K1 ^ 0x646f72616e646f6du,
                    key.K0 ^ 0x6c7967656e657261u, key.K1 ^ 0x7465646279746573u};
    const std::size_t whole = bytes.size() & ~std::size_t{7};
    for (std::size_t at = 0; at < whole; at += 8)
        state.Compress(WordAt(bytes.data() + at, sizeof(std::uint64_t)));
    // The 0 to 7 bytes left, with the size modulo 256 in the top byte. For 11 bytes, whole is 8,
    // and this word holds 3 bytes and 11 << 56. A size that is a multiple of 8 still compresses a
    // word carrying the size alone.
    state.Compress(WordAt(bytes.data() + whole, bytes.size() - whole) |
                   (std::uint64_t{bytes.size() & 0xFF} << 56));
    state.V2 ^= 0xFF;
    state.Round();
    state.Round();
    state.Round();
    return state.V0 ^ state.V1 ^ state.V2 ^ state.V3;
}

const TNameHashKey& ProcessNameHashKey() noexcept
{
    // A function-local static is initialised once, even across threads, so every hash in the
    // process uses one key.
    static const TNameHashKey key = DrawKey();
    return key;
}

TNameTable::TNameTable(std::size_t entries)
{
    // A quarter more, plus 16, keeps Add from growing. For 100 entries there are 141 slots, which
    // take 112 names before entries * 5 exceeds capacity * 4.
    Allocate(entries + entries / 4 + 16);
}

// Into a block of its own first: a table whose allocation fails keeps the
// block it had.
void TNameTable::Allocate(std::size_t capacity)
{
    // calloc: pages that no slot lands in are never touched.
    std::unique_ptr<void, TFree> block(
        std::calloc(capacity == 0 ? 1 : capacity, sizeof(TOffset) + sizeof(TMarks)));
    if (!block)
        throw std::bad_alloc();
    block_.swap(block);
    starts_ = static_cast<TOffset*>(block_.get());
    // Each slot has a 4-byte offset followed by 2 one-byte marks, so the marks need no alignment
    // past the starts.
    marks_ = reinterpret_cast<TMarks*>(starts_ + capacity);
    capacity_ = capacity;
    entries_ = 0;
}

TNameTable::TNameTable(const TNameTable& other) : long_(other.long_)
{
    if (other.capacity_ == 0)
        return;
    Allocate(other.capacity_);
    // Both tables have one layout, so a single copy takes starts and marks together.
    std::memcpy(block_.get(), other.block_.get(), capacity_ * (sizeof(TOffset) + sizeof(TMarks)));
    entries_ = other.entries_;
}

TNameTable& TNameTable::operator=(const TNameTable& other)
{
    if (this != &other)
    {
        // If copying throws bad_alloc, *this is still whole.
        TNameTable copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void TNameTable::Replace(std::size_t slot, TName name)
{
    KeepLength(name);
    // The stored tag is kept, so the new name must hash as the old one did. The offset is stored +
    // 1, so that 0 still means free.
    starts_[slot] = name.Start + 1;
    marks_[slot].Length = LengthMark(name.Length);
}

namespace
{

bool StartsBefore(const TNameTable::TName& a, const TNameTable::TName& b) noexcept
{
    return a.Start < b.Start;
}

} // namespace

void TNameTable::KeepLength(TName name)
{
    // upper_bound keeps long_ sorted by start, and an equal start goes after the names already
    // there.
    if (name.Length >= LongName)
        long_.insert(std::upper_bound(long_.begin(), long_.end(), name, StartsBefore), name);
}

TNameTable::TOffset TNameTable::LongLength(TOffset start) const noexcept
{
    // Only called for a slot marked LongName, so an entry at start exists.
    return std::lower_bound(long_.begin(), long_.end(), TName{start, 0}, StartsBefore)->Length;
}
