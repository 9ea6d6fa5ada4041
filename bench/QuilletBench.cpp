// Building Quillet's translation object with its override file where it
// starts and the language file beside it, each holding every key of the suite
// catalogue and of the message catalogue besides large form sections, against
// one parse of both files in the same run. The ratio is reported as the
// counter "ratio"; the goal is at most 2.
#include "TranslationRatio.h"

#include "Quillet/QuilletTranslation.h"

#include <fstream>
#include <string>

namespace
{

using bench_support::TBenchFolder;

// Every key of a catalogue, from its table, with a text of its own.
std::string TableSections(const char* path)
{
    std::ifstream table(path, std::ios::binary);
    std::string text;
    std::string line;
    std::string section;
    std::getline(table, line); // the header line
    while (std::getline(table, line))
    {
        const auto tab = line.find('\t');
        const auto tab2 = line.find('\t', tab + 1);
        if (tab == std::string::npos || tab2 == std::string::npos)
            continue;
        if (line.substr(0, tab) != section)
        {
            section = line.substr(0, tab);
            text += "[" + section + "]\r\n";
        }
        const std::string key = line.substr(tab + 1, tab2 - tab - 1);
        text += key + (key.ends_with("_int") ? "=500" : "=Text of " + key) + "\r\n";
    }
    return text;
}

void BM_QuilletTranslationAgainstOneParse(benchmark::State& state)
{
    TBenchFolder folder;
    const std::string text =
        bench_support::FormSections() + TableSections(SUITE_TABLE) + TableSections(MESSAGE_TABLE);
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
