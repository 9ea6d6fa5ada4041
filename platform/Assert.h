#pragma once
// Assertions that stay on in every build. A failure reports the expression,
// the source file and the line, then ends the program.

using TAssertionReporter = void (*)(const char* report);

// Where the report goes: standard error until a window layer installs a
// message box; nullptr goes back to standard error. Returns the previous
// reporter.
TAssertionReporter SetAssertionReporter(TAssertionReporter reporter) noexcept;

[[noreturn]] void AssertionFailed(const char* expression, const char* file, int line) noexcept;

#define RUNTIME_ASSERT(expression)                                                                 \
    ((expression) ? static_cast<void>(0) : ::AssertionFailed(#expression, __FILE__, __LINE__))
