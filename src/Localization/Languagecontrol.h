#pragma once
// Replacing the class library's messages with catalogue texts.
#include "platform/ResString.h"

// From now on the record shows text, which must stay valid and unchanged for
// as long as the record points at it. Our records are plain data: a store.
void PatchResString(TResStringRec* record, const char* text) noexcept;

// The record shows its built-in text again, if it still shows text.
void RestoreResString(TResStringRec* record, const char* text) noexcept;
