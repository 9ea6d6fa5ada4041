// Quillet's one translation object. Building it during static initialisation
// builds the suite's catalogue, reads its override file from the directory
// Quillet was started in and then the language file beside the program; it is
// destroyed after the entry point has returned.
#include "Quillet/QuilletTranslation.h"

Translation::TTransString TransString;

Translation::TTransString& Translation::Current()
{
    return TransString;
}
