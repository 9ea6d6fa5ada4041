// Building Brisvane's translation object (14 + 292 keys) and destroying it,
// against a plain parse of its language file (TPlainIni), which also holds
// large form sections, and the destruction of what was parsed.
#include "TranslationRatio.h"

#include "Brisvane/BrisvaneTranslation.h"

#include <string>

namespace
{

using bench_support::TBenchFolder;

void TranslationObjectAgainstOneParse(benchmark::State& state)
{
    TBenchFolder folder;
    // Forms first, as a translator's file has them, then the catalogues.
    std::string text = bench_support::FormSections();
    text += "[Region]\r\nEurope=Europe\r\nAsia=Asia\r\n[Message]\r\nSuccess=Imported.\r\n";
    text += bench_support::TableSections(MESSAGE_TABLE);
    TBenchFolder::Write(folder.LanguageFile, text);

    bench_support::CompareWithPlainParse<Translation::TTransString>(
        state, folder, {folder.LanguageFile},
        [](Translation::TTransString& t) -> const AnsiString& { return t.GetIni()->Region.Europe; },
        {"Brisvane's translation object", "a plain parse of its language file", "2"});
}

} // namespace

int main(int argc, char** argv)
{
    bench_support::AddComparison("TranslationObject", TranslationObjectAgainstOneParse);
    return bench_support::Main(argc, argv);
}
