// Prints what Quillet's global translation object read while the program was
// starting, one "name=value" line each.
#include "Quillet/QuilletTranslation.h"

#include "platform/ResString.h"

#include <cstdio>
#include <string>

namespace
{
void Print(const char* name, const AnsiString& value)
{
    std::printf("%s=%s\n", name, value.c_str());
}
} // namespace

int main()
{
    // GetIni() is dereferenced without a check, so it must return a catalogue by the time main
    // runs.
    Translation::TTransString& t = Translation::Current();
    Ondrel_TessivarIni& ini = *t.GetIni();
    Print("FilePath", t.GetFilePath());
    Print("Ini.LoadedFileName", ini.LoadedFileName);
    Print("ResourceIni.LoadedFileName", t.ResourceIni.LoadedFileName);
    Print("Month.Jan", ini.Month.Jan);
    Print("Month.Feb", ini.Month.Feb);
    Print("Month.Mar", ini.Month.Mar);
    // The one integer entry, turned into decimal digits because Print takes text.
    Print("EcoGraph.RefundmentUnit_int", std::to_string(ini.EcoGraph.RefundmentUnit_int));
    // The two dialog button texts come from resource strings and not from the catalogue.
    Print("SMsgDlgOK", LoadResString(&Consts::SMsgDlgOK));
    Print("SMsgDlgCancel", LoadResString(&Consts::SMsgDlgCancel));
    return 0;
}
