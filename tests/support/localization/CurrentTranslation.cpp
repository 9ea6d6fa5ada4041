#include "support/localization/CurrentTranslation.h"

#include "Brisvane/BrisvaneNames.h"
#include "platform/Files.h"

namespace testing_support
{

ScopedCurrentTranslation::ScopedCurrentTranslation(Translation::TTransString& translation)
    : previous_(Translation::SetCurrent(&translation))
{
    UseBrisvaneNames();
}

ScopedCurrentTranslation::~ScopedCurrentTranslation()
{
    Translation::SetCurrent(previous_);
}

ScopedProgramFolder::ScopedProgramFolder(const AnsiString& folder)
{
    SetProgramFolder(!folder.empty() && folder.back() == '/' ? folder : folder + "/");
}

ScopedProgramFolder::~ScopedProgramFolder()
{
    SetProgramFolder("");
}

} // namespace testing_support
