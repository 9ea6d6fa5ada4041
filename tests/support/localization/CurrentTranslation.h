#pragma once
// What a test binary needs in place of Brisvane's global translation object.
//
// Library code reaches the program's translation object through
// Translation::Current(): in a test binary the object installed by
// ScopedCurrentTranslation, or, when none is installed, one built on first
// use from the program folder and current directory of that moment. The
// scope also lets the weather data model take its region and interval names
// from that object, as Brisvane's window does.
#include "Brisvane/BrisvaneTranslation.h"

#include "platform/CodePage.h"

namespace testing_support
{

class ScopedCurrentTranslation
{
public:
    explicit ScopedCurrentTranslation(Translation::TTransString& translation);
    ~ScopedCurrentTranslation();
    ScopedCurrentTranslation(const ScopedCurrentTranslation&) = delete;
    ScopedCurrentTranslation& operator=(const ScopedCurrentTranslation&) = delete;

private:
    Translation::TTransString* previous_;
};

// Makes ProgramFolder() answer folder (a "/" is added) for the scope.
class ScopedProgramFolder
{
public:
    explicit ScopedProgramFolder(const AnsiString& folder);
    ~ScopedProgramFolder();
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;
};

} // namespace testing_support
