#pragma once
// A program folder and a separate start-up directory, both temporary: the
// translation object reads its settings and language file from the first and
// the override files from the second. Texts are compared in UTF-8 unless a
// test asks for another code page, whatever the locale of the run.
#include "support/ScopedCodePage.h"
#include "support/TempDir.h"
#include "support/localization/CurrentTranslation.h"

#include <string>

namespace testing_support
{

struct TProgramLayout
{
    explicit TProgramLayout(TCodePage codePage = TCodePage::Utf8) : CodePage(codePage) {}

    ScopedCodePage CodePage;
    TempDir Program;
    TempDir Start;
    ScopedProgramFolder Folder{Program.Path()};
    ScopedCurrentDir Current{Start.Path()};

    std::string ProgramFile(const std::string& name) const { return Program / name; }
    std::string StartFile(const std::string& name) const { return Start / name; }
    // The language file with the default settings.
    std::string LanguageFile() const { return Program / "Lang/default.ini"; }
    void WriteLanguageFile(const std::string& text) const
    {
        MakeDirs(Program / "Lang");
        WriteFile(LanguageFile(), text);
    }
};

} // namespace testing_support
