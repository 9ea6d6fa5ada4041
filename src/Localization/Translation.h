#pragma once
// The translation object: settings (TCustomTransString), the program's
// catalogue and the catalogue of the class library's messages.
//
// Each program picks its catalogue through the template argument and names
// the result Translation::TTransString in its own small header
// (Localization/BrisvaneTranslation.h for Brisvane).
#include "Localization/Customtranslation.h"
#include "Localization/IniString.h"
#include "Localization/Languagecontrol.h"
#include "platform/ResString.h"

#include "Ondrel_resourcestringIni.h"

#include <cstddef>

namespace Translation
{

template <class TProgramCatalogue> class TTransStringT : public TCustomTransString
{
public:
    // Settings, then both catalogues with their defaults and override files,
    // then both loaded from the language file, then the class library's
    // messages replaced. Never throws.
    TTransStringT() : Ini(""), ResourceIni("")
    {
        try
        {
            const AnsiString languageFile = GetFilePath();
            Ini.Load(languageFile);
            ResourceIni.Load(languageFile);
        }
        catch (...)
        {
            // Each entry keeps what it had; the start goes on.
        }
        ApplyResourceStrings();
    }

    // The records must not point at texts that are about to die.
    ~TTransStringT()
    {
        for (std::size_t i = 0; i < ResourceStringCount; ++i)
            RestoreResString(ResourceStringTable[i], Texts(i));
    }

    TProgramCatalogue* GetIni() { return &Ini; }

    bool LoadComponent(const AnsiString& section, TComponent* component) override
    {
        bool result = true;
        result = TCustomTransString::LoadComponent(section, component) && result;
        return result;
    }

    // Record i of the class library's messages shows entry i of ResourceIni,
    // the entry's own buffer: nothing changes an entry afterwards.
    void ApplyResourceStrings()
    {
        for (std::size_t i = 0; i < ResourceStringCount; ++i)
            PatchResString(ResourceStringTable[i], Texts(i));
    }

    TProgramCatalogue Ini;
    Ondrel_resourcestringIni ResourceIni;

private:
    const char* Texts(std::size_t i) const
    {
        return ResourceStringEntry(ResourceIni, i).c_str();
    }
};

} // namespace Translation
