#pragma once
// Starting a program as its user would: no arguments, a chosen current
// directory and locale and nothing else in the environment, its output caught.
#include <map>
#include <string>

namespace testing_support
{

struct TProgramRun
{
    int Status = -1; // the exit status, -1 when it did not exit normally
    std::string Out;
    std::string Err;
};

// Runs program in dir with LC_ALL=locale and waits for it; fails the current
// test when it cannot be started.
TProgramRun RunProgram(const std::string& program, const std::string& dir,
                       const std::string& locale = "C.UTF-8");

// The "name=value" lines of a program's output, by name.
std::map<std::string, std::string> NameValueLines(const std::string& text);

} // namespace testing_support
