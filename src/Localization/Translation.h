#pragma once
// The translation object: settings (TCustomTransString), the program's
// catalogue and the catalogue of the class library's messages.
//
// Each program picks its two catalogues through the template arguments and
// names the result Translation::TTransString in its own small header
// (src/Brisvane/BrisvaneTranslation.h for Brisvane). The message catalogue comes with
// ResourceStringEntry and ResourceStringRecords, found through its type.
#include "Localization/Customtranslation.h"
#include "Localization/IniString.h"
#include "Localization/Languagecontrol.h"
#include "platform/ResString.h"

#include <cstddef>

namespace Translation
{

template <class TProgramCatalogue, class TMessageCatalogue>
class TTransStringT : public TCustomTransString
{
public:
    // Settings, then both catalogues with their defaults and override files,
    // then both loaded from the language file, then the class library's
    // messages replaced. Never throws.
    TTransStringT() : Ini(""), ResourceIni(LoadedCatalogues(Ini, *this)) { ApplyResourceStrings(); }

    // The records must not point at texts that are about to die.
    ~TTransStringT()
    {
        const auto records = ResourceStringRecords(ResourceIni);
        for (std::size_t i = 0; i < records.size(); ++i)
            RestoreResString(records[i], Texts(i));
    }

    TProgramCatalogue* GetIni() { return &Ini; }

    bool LoadComponent(const AnsiString& section, TComponent* component) override
    {
        bool result = true;
        result = TCustomTransString::LoadComponent(section, component) && result;
        return result;
    }

    // Record i of the class library's messages shows entry i of ResourceIni,
    // the entry's own buffer.
    void ApplyResourceStrings()
    {
        const auto records = ResourceStringRecords(ResourceIni);
        for (std::size_t i = 0; i < records.size(); ++i)
            PatchResString(records[i], Texts(i));
    }

    TProgramCatalogue Ini;
    // Const, and loaded before it becomes so: the class library's message
    // records point into its texts, which no later load or assignment may
    // move.
    const TMessageCatalogue ResourceIni;

private:
    // The message catalogue with its defaults and override file; then the
    // program catalogue and it are loaded from the language file, in this
    // order. Each entry keeps what it had when a load fails.
    static TMessageCatalogue LoadedCatalogues(TProgramCatalogue& ini, TCustomTransString& settings)
    {
        TMessageCatalogue messages("");
        try
        {
            const AnsiString languageFile = settings.GetFilePath();
            ini.Load(languageFile);
            messages.Load(languageFile);
        }
        catch (...)
        {
            // The start goes on.
        }
        return messages;
    }

    const char* Texts(std::size_t i) const { return ResourceStringEntry(ResourceIni, i).c_str(); }
};

} // namespace Translation
