#pragma once
// A read run in a child process whose address space may grow only by a
// budget beyond what it holds when it starts: the reads' memory bound as a
// test can check it, without timing and without the machine's memory at stake.
#include <cstddef>
#include <functional>
#include <optional>

namespace testing_support
{

// The answer of read, run in a child process under RLIMIT_AS; nullopt when
// the child ran out of its budget (an allocation failed) or did not end
// normally. read must not use the test framework.
std::optional<bool> AnswerWithin(std::size_t budget, const std::function<bool()>& read);

// The budget that the reads of an input of size bytes must keep to: four
// times the input and 16 MiB.
std::size_t ReadBudget(std::size_t size);

// Under AddressSanitizer the address space is reserved in terabytes from the
// start, so no limit on it can be set.
constexpr bool AddressSpaceLimitWorks()
{
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

} // namespace testing_support
