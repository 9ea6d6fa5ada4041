// Brisvane's translation object as library code reaches it.
#include "Brisvane/BrisvaneTranslation.h"

namespace
{
// Constant-initialised: read during static initialisation.
constinit Translation::TTransString* installed = nullptr;
} // namespace

Translation::TTransString& Translation::Current()
{
    if (installed != nullptr)
        return *installed;
    // Built on first use: in Brisvane during static initialisation, when
    // TransString is bound to it.
    static TTransString own;
    return own;
}

Translation::TTransString* Translation::SetCurrent(TTransString* translation) noexcept
{
    TTransString* const previous = installed;
    installed = translation;
    return previous;
}
