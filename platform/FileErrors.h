#pragma once
// The class library's file errors, raised with the file's name in the message.
#include "platform/CodePage.h"

[[noreturn]] void RaiseFileOpenError(const AnsiString& fileName);
[[noreturn]] void RaiseFileCreateError(const AnsiString& fileName);
