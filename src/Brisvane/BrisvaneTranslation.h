#pragma once
// Brisvane's translation object: the translation object over Brisvane's own
// catalogue.
#include "Localization/Translation.h"

#include "Ondrel_BrisvaneIni.h"
#include "Ondrel_resourcestringIni.h"

namespace Translation
{

using TTransString = TTransStringT<Ondrel_BrisvaneIni, Ondrel_resourcestringIni>;

// The program's translation object, the one way for library code to reach
// it: the one that SetCurrent installed, else one built on first use from the
// program folder and current directory of that moment. Brisvane binds
// TransString to it during static initialisation.
TTransString& Current();
// Tests only: translation (null: the one built on first use) answers
// Current() from now on. Returns the one installed before.
TTransString* SetCurrent(TTransString* translation) noexcept;

} // namespace Translation

// Built during static initialisation; defined by the program alone
// (src/Brisvane/BrisvaneTranslation.cpp). Library code uses Translation::Current().
extern Translation::TTransString& TransString;
