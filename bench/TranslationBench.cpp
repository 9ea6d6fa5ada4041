// Building Brisvane's translation object (14 + 292 keys) against a language
// file that also holds large form sections, compared with one parse of that
// file in the same run. The ratio is reported as the counter "ratio"; the
// goal is at most 2.
#include "TranslationRatio.h"

#include "BrisvaneTranslation.h"

#include <string>

namespace
{

using bench_support::TBenchFolder;

void BM_TranslationObjectAgainstOneParse(benchmark::State& state)
{
    TBenchFolder folder;
    // Forms first, as a translator's file has them, then the catalogues.
    std::string text = bench_support::FormSections();
    text += "[Region]\r\nEurope=Europe\r\nAsia=Asia\r\n[Message]\r\nSuccess=Imported.\r\n";
    text += bench_support::TableSections(MESSAGE_TABLE);
    TBenchFolder::Write(folder.LanguageFile, text);

    bench_support::MeasureAgainstParse<Translation::TTransString>(
        state, folder, {folder.LanguageFile},
        [](Translation::TTransString& t) -> const AnsiString&
        { return t.GetIni()->Region.Europe; });
}
BENCHMARK(BM_TranslationObjectAgainstOneParse)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
