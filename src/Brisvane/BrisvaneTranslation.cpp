// Brisvane's one translation object, built during static initialisation
// before the entry point runs, and destroyed after it has returned. It is the
// object that Translation::Current() builds on first use: binding TransString
// builds it here.
#include "Brisvane/BrisvaneTranslation.h"

Translation::TTransString& TransString = Translation::Current();
