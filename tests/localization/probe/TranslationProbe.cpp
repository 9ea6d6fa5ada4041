// Prints what Brisvane's global translation object read while the program
// was starting, one "name=value" line each.
#include "Brisvane/BrisvaneTranslation.h"

#include "platform/ResString.h"

#include <cstdio>

namespace
{
void Print(const char* name, const AnsiString& value)
{
    std::printf("%s=%s\n", name, value.c_str());
}
} // namespace

int main()
{
    Translation::TTransString& t = Translation::Current();
    Print("SettingFile", t.SettingFile);
    Print("Directory", t.Directory);
    Print("FileName", t.FileName);
    Print("Locale", t.Locale);
    Print("FilePath", t.GetFilePath());
    Print("Ini.LoadedFileName", t.GetIni()->LoadedFileName);
    Print("ResourceIni.LoadedFileName", t.ResourceIni.LoadedFileName);
    Print("Region.Europe", t.GetIni()->Region.Europe);
    Print("Region.Asia", t.GetIni()->Region.Asia);
    Print("Region.Africa", t.GetIni()->Region.Africa);
    Print("Message.Success", t.GetIni()->Message.Success);
    Print("SMsgDlgOK", LoadResString(&Consts::SMsgDlgOK));
    Print("SMsgDlgCancel", LoadResString(&Consts::SMsgDlgCancel));
    return 0;
}
