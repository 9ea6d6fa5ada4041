/*
 * Throws EFOpenError or EFCreateError with a built-in message quoting the file name.
 */
#include "platform/FileErrors.h"

#include "platform/SysUtils.h"

void RaiseFileOpenError(const AnsiString& fileName)
{
    throw EFOpenError(BuiltInText("ファイル \"") + fileName + BuiltInText("\" を開けません"));
}

void RaiseFileCreateError(const AnsiString& fileName)
{
    throw EFCreateError(BuiltInText("ファイル \"") + fileName + BuiltInText("\" を作成できません"));
}
