#pragma once
// SHA-256 (FIPS 180-4), for recognising a file by its content: a digest that
// another content matches only by a deliberate and infeasible search.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using TSha256Digest = std::array<std::uint8_t, 32>;

// Fed in pieces of any size; the digest is the same wherever the text is cut.
class TSha256
{
public:
    TSha256() noexcept;
    void Add(std::string_view bytes) noexcept;
    // Once, after the last Add.
    TSha256Digest Finish() noexcept;

private:
    void Block(const std::uint8_t* block) noexcept;

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t length_ = 0;
};

TSha256Digest Sha256(std::string_view bytes) noexcept;
