#include "Localization/Languagecontrol.h"

void PatchResString(TResStringRec* record, const char* text) noexcept
{
    record->Patched = text;
}

void RestoreResString(TResStringRec* record, const char* text) noexcept
{
    // Another translation object may have replaced it since; leave that alone.
    if (record->Patched == text)
        record->Patched = nullptr;
}
