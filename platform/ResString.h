#pragma once
// The class library's message records (its message unit Consts).
//
// Each record holds its built-in text in both code pages and, once the
// translation object has replaced it, the text to show instead. The records
// are ordinary writable data, constant-initialised, so they can be read and
// replaced during static initialisation.
#include "platform/CodePage.h"
#include "platform/SysUtils.h"

#include <initializer_list>

struct TResStringRec
{
    const char* Utf8;    // the built-in text
    const char* Cp932;   // the built-in text in CP932; nullptr when it is ASCII
    const char* Patched; // the text shown instead, nullptr while not replaced
};

// The record's text, read anew at every use: the replacing text if any, else
// the built-in text in the code page in force.
AnsiString LoadResString(const TResStringRec* record);

// The built-in text in the code page in force, whatever replaced it.
AnsiString BuiltInResString(const TResStringRec* record);

// The record's text formatted with the arguments. A replacing text is written
// by translators, so when its placeholders do not fit the arguments the
// built-in text is formatted instead.
AnsiString FormatResString(const TResStringRec* record, std::initializer_list<TVarRec> args);

// The records themselves, namespace Consts, generated from the table of the
// class library's messages (src/Localization/Catalogues/resourcestring.tsv).
#include "platform/ConstsMessages.h"
