// Building Quillet's translation object and destroying it, with its override
// file where it starts and the language file beside it, each holding every
// key of the suite catalogue and of the message catalogue besides large form
// sections, against a plain parse of both files (TPlainIni) and the
// destruction of what was parsed.
#include "TranslationRatio.h"

#include "Quillet/QuilletTranslation.h"

#include <string>

namespace
{

using bench_support::TBenchFolder;

void QuilletTranslationAgainstOneParse(benchmark::State& state)
{
    TBenchFolder folder;
    const std::string text = bench_support::FormSections() +
                             bench_support::TableSections(SUITE_TABLE) +
                             bench_support::TableSections(MESSAGE_TABLE);
    const std::string overrideFile = (folder.Start / "ondrel_Tessivar.ini").string();
    TBenchFolder::Write(overrideFile, text);
    TBenchFolder::Write(folder.LanguageFile, text);

    bench_support::CompareWithPlainParse<Translation::TTransString>(
        state, folder, {overrideFile, folder.LanguageFile},
        [](Translation::TTransString& t) -> const AnsiString& { return t.GetIni()->Month.Jan; },
        {"Quillet's translation object", "a plain parse of its two files", "2"});
}

} // namespace

int main(int argc, char** argv)
{
    bench_support::AddComparison("QuilletTranslation", QuilletTranslationAgainstOneParse);
    return bench_support::Main(argc, argv);
}
