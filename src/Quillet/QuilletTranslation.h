#pragma once
// Quillet's translation object: the translation object over the suite's text
// catalogue.
#include "Localization/Translation.h"

#include "Ondrel_TessivarIni.h"
#include "Ondrel_resourcestringIni.h"

namespace Translation
{

using TTransString = TTransStringT<Ondrel_TessivarIni, Ondrel_resourcestringIni>;

// The program's translation object, TransString.
TTransString& Current();

} // namespace Translation

// Built during static initialisation; defined by the program alone
// (src/Quillet/QuilletTranslation.cpp).
extern Translation::TTransString TransString;
