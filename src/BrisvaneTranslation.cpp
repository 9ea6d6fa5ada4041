// Brisvane's one translation object, built during static initialisation
// before the entry point runs, and destroyed after it has returned.
#include "Localization/BrisvaneTranslation.h"

Translation::TTransString TransString;

Translation::TTransString& Translation::Current()
{
    return TransString;
}
