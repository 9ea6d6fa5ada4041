// The class library's message records and their replacement by the message
// catalogue.
#include "localization/ProgramLayout.h"

#include "Brisvane/BrisvaneTranslation.h"
#include "Localization/Languagecontrol.h"

#include "platform/ResString.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using testing_support::TProgramLayout;

// Every record shows its built-in text.
void ExpectAllBuiltIn()
{
    for (std::size_t i = 0; i < ResourceStringCount; ++i)
        EXPECT_EQ(LoadResString(ResourceStringTable[i]), BuiltInResString(ResourceStringTable[i]))
            << "record " << i + 1;
}

TEST(MessagesTest, TableNamesTheRecordsInCatalogueOrder)
{
    EXPECT_EQ(ResourceStringTable[0], &Consts::SOpenFileTitle);
    EXPECT_EQ(ResourceStringTable[105], &Consts::SMsgDlgOK);
    EXPECT_EQ(ResourceStringTable[171], &Consts::SMCINil);
    EXPECT_EQ(ResourceStringTable[291], &Consts::SInvalidTaskDlgButtonCaption);
    EXPECT_EQ(ResourceStringCount, 292u);
}

TEST(MessagesTest, NoLanguageFileShowsEveryBuiltInText)
{
    for (const TCodePage codePage : {TCodePage::Utf8, TCodePage::Cp932})
    {
        TProgramLayout layout(codePage);
        Translation::TTransString t;
        for (std::size_t i = 0; i < ResourceStringCount; ++i)
        {
            const TResStringRec* record = ResourceStringTable[i];
            // Replaced, by the catalogue's own text, which is the built-in one.
            EXPECT_EQ(record->Patched, ResourceStringEntry(t.ResourceIni, i).c_str());
            EXPECT_EQ(LoadResString(record), BuiltInResString(record)) << "record " << i + 1;
        }
        std::string cancel;
        ASSERT_TRUE(Utf8ToCodePage("キャンセル", cancel));
        EXPECT_EQ(LoadResString(&Consts::SMsgDlgCancel), cancel);
        EXPECT_EQ(LoadResString(&Consts::SMsgDlgOK), "OK");
        EXPECT_EQ(LoadResString(&Consts::SMCINil), "");
    }
}

TEST(MessagesTest, LanguageFileReplacesMessagesByKeyIgnoringCase)
{
    TProgramLayout layout;
    layout.WriteLanguageFile("[Consts]\nsmsgdlgok=Fine\nSMsgDlgInformation=Info\nSMCINil=\n"
                             "SMsgDlgYes=\nSNotAMessage=nothing\n");
    Translation::TTransString t;
    EXPECT_EQ(LoadResString(&Consts::SMsgDlgOK), "Fine");
    EXPECT_EQ(LoadResString(&Consts::SMsgDlgInformation), "Info");
    EXPECT_EQ(LoadResString(&Consts::SMsgDlgYes), "");
    EXPECT_EQ(LoadResString(&Consts::SOKButton), "OK");
    EXPECT_EQ(LoadResString(&Consts::SMsgDlgError), "エラー");
}

TEST(MessagesTest, UnknownKeysChangeNothing)
{
    TProgramLayout layout;
    // The conversion error belongs to another unit: not among the records.
    layout.WriteLanguageFile("[Consts]\nSInvalidFloat=%s is no number\nSNotAMessage=x\n"
                             "[consts2]\nSMsgDlgOK=Wrong section\n");
    Translation::TTransString t;
    ExpectAllBuiltIn();
    try
    {
        StrToFloat("abc");
        ADD_FAILURE() << "no conversion error";
    }
    catch (const EConvertError& e)
    {
        EXPECT_EQ(e.Message, BuiltInText("'abc' は浮動小数点数ではありません"));
    }
}

TEST(MessagesTest, DestroyingTheObjectShowsTheBuiltInsAgain)
{
    TProgramLayout layout;
    layout.WriteLanguageFile("[Consts]\nSMsgDlgOK=First\n");
    auto first = std::make_unique<Translation::TTransString>();
    EXPECT_EQ(LoadResString(&Consts::SMsgDlgOK), "First");
    {
        layout.WriteLanguageFile("[Consts]\nSMsgDlgOK=Second\n");
        Translation::TTransString second;
        EXPECT_EQ(LoadResString(&Consts::SMsgDlgOK), "Second");
        // The earlier object leaves the records it no longer owns alone.
        first.reset();
        EXPECT_EQ(LoadResString(&Consts::SMsgDlgOK), "Second");
    }
    EXPECT_EQ(Consts::SMsgDlgOK.Patched, nullptr);
    EXPECT_EQ(LoadResString(&Consts::SMsgDlgOK), "OK");
    ExpectAllBuiltIn();
}

TEST(MessagesTest, RecordIsReadAtEveryUse)
{
    TResStringRec record = {"built-in", nullptr, nullptr};
    const char* text = "patched";
    PatchResString(&record, text);
    EXPECT_EQ(LoadResString(&record), "patched");
    RestoreResString(&record, "another text");
    EXPECT_EQ(LoadResString(&record), "patched");
    RestoreResString(&record, text);
    EXPECT_EQ(LoadResString(&record), "built-in");
}

TEST(MessagesTest, FormatFallsBackToTheBuiltInWhenPlaceholdersDoNotFit)
{
    TProgramLayout layout;
    struct TCase
    {
        const char* Translated;
        const char* Expected;
    };
    const TCase cases[] = {
        {nullptr, "1 から 9 の間の値でなければなりません"},
        {"between %d and %d", "between 1 and 9"},
        {"only %d", "only 1"},
        {"%s to %s", "1 から 9 の間の値でなければなりません"},
        {"%d %d %d", "1 から 9 の間の値でなければなりません"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Translated ? c.Translated : "(built-in)");
        TResStringRec record = Consts::SOutOfRange;
        record.Patched = c.Translated;
        EXPECT_EQ(FormatResString(&record, {1, 9}), c.Expected);
    }
}

} // namespace
