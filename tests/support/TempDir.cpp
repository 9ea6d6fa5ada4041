/*
 * Scoped fixtures over shared process state, each saving the old value in its constructor and
 * putting it back in its destructor: a temporary folder removed with its contents, the current
 * folder, one environment variable, and the global C and C++ locales. Small file helpers report
 * failures to the current test.
 */
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <unistd.h>

namespace testing_support
{

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; mkdtemp replaces the XXXXXX in place, so pattern becomes
    // the created path.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tessivar-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
    {
        ADD_FAILURE() << "mkdtemp failed for " << pattern;
    }
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error code swallows failures, so the destructor never throws.
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::operator/(const std::string& relative) const
{
    // Joined as given, with no normalisation: "a/b" becomes path_/a/b.
    return path_ + "/" + relative;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // ASSERT only returns from this function; the caller goes on.
    ASSERT_TRUE(out.good()) << "cannot create " << path;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // EXPECT lets the read go on, and a failed stream yields an empty string.
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    // symlink_status makes a dangling link count as existing.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

void MakeDirs(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    ASSERT_FALSE(ec) << "cannot create folder " << path << ": " << ec.message();
}

ScopedCurrentDir::ScopedCurrentDir(const std::string& dir)
{
    previous_ = std::filesystem::current_path().string();
    EXPECT_EQ(chdir(dir.c_str()), 0) << "cannot change to " << dir;
}

ScopedCurrentDir::~ScopedCurrentDir()
{
    if (chdir(previous_.c_str()) != 0)
    {
        ADD_FAILURE() << "cannot change back to " << previous_;
    }
}

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value) : name_(name)
{
    // hadValue_ tells a variable set to empty from an unset one, so the destructor restores
    // exactly.
    if (const char* old = std::getenv(name.c_str()))
    {
        hadValue_ = true;
        previous_ = old;
    }
    setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnv::ScopedEnv(const std::string& name, std::nullptr_t) : name_(name)
{
    if (const char* old = std::getenv(name.c_str()))
    {
        hadValue_ = true;
        previous_ = old;
    }
    unsetenv(name.c_str());
}

ScopedEnv::~ScopedEnv()
{
    if (hadValue_)
        setenv(name_.c_str(), previous_.c_str(), 1);
    else
        unsetenv(name_.c_str());
}

ScopedGlobalLocale::ScopedGlobalLocale(const char* name)
{
    // Copied into a string, because the next setlocale may overwrite the returned buffer.
    previousC_ = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, name) == nullptr)
    {
        ADD_FAILURE() << "locale " << name << " is not installed (scripts/setup.sh makes it)";
        return;
    }
    try
    {
        // std::locale throws for a name the C++ library does not know, after the C locale was
        // already changed.
        std::locale::global(std::locale(name));
    }
    catch (const std::exception& e)
    {
        ADD_FAILURE() << "C++ locale " << name << ": " << e.what();
        std::setlocale(LC_ALL, previousC_.c_str());
        return;
    }
    ok_ = true;
}

ScopedGlobalLocale::~ScopedGlobalLocale()
{
    // std::locale::global also sets the C locale when given a named locale, so the saved C name is
    // restored after it. The C++ global goes back to classic in every case.
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, previousC_.c_str());
}

} // namespace testing_support
