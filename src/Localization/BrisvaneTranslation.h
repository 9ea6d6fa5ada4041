#pragma once
// Brisvane's translation object: the translation object over Brisvane's own
// catalogue.
#include "Localization/Translation.h"

#include "Ondrel_BrisvaneIni.h"

namespace Translation
{

using TTransString = TTransStringT<Ondrel_BrisvaneIni>;

// The program's translation object, the one way for library code to reach
// it: TransString in Brisvane; in a test binary the object that the test
// installed (tests/support/localization/CurrentTranslation.h).
TTransString& Current();

} // namespace Translation

// Built during static initialisation; defined by the program alone
// (src/BrisvaneTranslation.cpp). Library code uses Translation::Current().
extern Translation::TTransString TransString;
