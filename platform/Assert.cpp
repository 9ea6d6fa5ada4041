#include "platform/Assert.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unistd.h>

namespace
{

void WriteToStandardError(const char* text) noexcept
{
    std::size_t left = std::strlen(text);
    while (left > 0)
    {
        const ssize_t n = ::write(STDERR_FILENO, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

void ReportToStandardError(const char* report) noexcept
{
    WriteToStandardError(report);
    WriteToStandardError("\n");
}

constinit TAssertionReporter g_reporter = nullptr;
constinit bool g_failing = false;

} // namespace

TAssertionReporter SetAssertionReporter(TAssertionReporter reporter) noexcept
{
    const TAssertionReporter previous = g_reporter != nullptr ? g_reporter : &ReportToStandardError;
    g_reporter = reporter;
    return previous;
}

void AssertionFailed(const char* expression, const char* file, int line) noexcept
{
    // A reporter that fails an assertion itself must not loop.
    if (g_failing)
        std::abort();
    g_failing = true;

    char number[16] = {};
    std::to_chars(number, number + sizeof number - 1, line);
    const char* const parts[] = {"Assertion failed: ", expression ? expression : "", ", file ",
                                 file ? file : "", ", line ", number};
    const TAssertionReporter reporter = g_reporter != nullptr ? g_reporter : &ReportToStandardError;
    try
    {
        std::string report;
        for (const char* part : parts)
            report += part;
        reporter(report.c_str());
    }
    catch (...)
    {
        // Out of memory, or a reporter that threw: the plain report still goes out.
        for (const char* part : parts)
            WriteToStandardError(part);
        WriteToStandardError("\n");
    }
    std::abort();
}
