// Building Quillet's translation object with its override file where it
// starts and the language file beside it, each holding every key of the suite
// catalogue and of the message catalogue besides large form sections, against
// one parse of both files in the same run. The ratio is reported as the
// counter "ratio"; the goal is at most 2.
#include "TranslationRatio.h"

#include "Quillet/QuilletTranslation.h"

#include <string>

namespace
{

using bench_support::TBenchFolder;

void BM_QuilletTranslationAgainstOneParse(benchmark::State& state)
{
    TBenchFolder folder;
    const std::string text = bench_support::FormSections() +
                             bench_support::TableSections(SUITE_TABLE) +
                             bench_support::TableSections(MESSAGE_TABLE);
    const std::string overrideFile = (folder.Start / "ondrel_Tessivar.ini").string();
    TBenchFolder::Write(overrideFile, text);
    TBenchFolder::Write(folder.LanguageFile, text);

    bench_support::MeasureAgainstParse<Translation::TTransString>(
        state, folder, {overrideFile, folder.LanguageFile},
        [](Translation::TTransString& t) -> const AnsiString& { return t.GetIni()->Month.Jan; });
}
BENCHMARK(BM_QuilletTranslationAgainstOneParse)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
