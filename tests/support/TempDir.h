#pragma once
// Test helpers for files, folders, the current directory, the environment
// and the C locale. Every helper restores what it changed.
#include <string>

namespace testing_support
{

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, without a trailing '/'.
    const std::string& Path() const { return path_; }
    // Path() + "/" + relative.
    std::string operator/(const std::string& relative) const;

private:
    std::string path_;
};

// Whole-file helpers on plain (UTF-8) file-system paths. They fail the
// current test on error.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
void MakeDirs(const std::string& path);

// Changes the current directory for the scope.
class ScopedCurrentDir
{
public:
    explicit ScopedCurrentDir(const std::string& dir);
    ~ScopedCurrentDir();

private:
    std::string previous_;
};

// Sets (or, with unset, removes) one environment variable for the scope.
class ScopedEnv
{
public:
    ScopedEnv(const std::string& name, const std::string& value);
    ScopedEnv(const std::string& name, std::nullptr_t);
    ~ScopedEnv();

private:
    std::string name_;
    bool hadValue_ = false;
    std::string previous_;
};

// Switches the C and C++ global locales for the scope, as Qt's application
// object does. Fails the test when the locale is not installed.
class ScopedGlobalLocale
{
public:
    explicit ScopedGlobalLocale(const char* name);
    ~ScopedGlobalLocale();
    bool Ok() const { return ok_; }

private:
    std::string previousC_;
    bool ok_ = false;
};

} // namespace testing_support
