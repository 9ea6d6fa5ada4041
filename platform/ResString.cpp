#include "platform/ResString.h"

AnsiString BuiltInResString(const TResStringRec* record)
{
    if (SystemCodePage() == TCodePage::Cp932 && record->Cp932 != nullptr)
        return record->Cp932;
    return record->Utf8;
}

AnsiString LoadResString(const TResStringRec* record)
{
    if (record->Patched != nullptr)
        return record->Patched;
    return BuiltInResString(record);
}

AnsiString FormatResString(const TResStringRec* record, std::initializer_list<TVarRec> args)
{
    AnsiString text;
    if (TryFormat(LoadResString(record), args, text))
        return text;
    return Format(BuiltInResString(record), args);
}
