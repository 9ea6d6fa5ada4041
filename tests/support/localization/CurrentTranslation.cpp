#include "support/localization/CurrentTranslation.h"

#include "platform/Files.h"

namespace
{
Translation::TTransString* installed = nullptr;
} // namespace

Translation::TTransString& Translation::Current()
{
    if (installed != nullptr)
        return *installed;
    static Translation::TTransString fallback;
    return fallback;
}

namespace testing_support
{

ScopedCurrentTranslation::ScopedCurrentTranslation(Translation::TTransString& translation)
    : previous_(installed)
{
    installed = &translation;
}

ScopedCurrentTranslation::~ScopedCurrentTranslation()
{
    installed = previous_;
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
