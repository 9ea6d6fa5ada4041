// The translation object's component operations on the language file.
#include "componentstring/FormFixture.h"
#include "localization/ProgramLayout.h"

#include "Brisvane/BrisvaneTranslation.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::TProgramLayout;

TEST(ComponentOperations, LoadingAnswersWhatTheBaseAnswers)
{
    TProgramLayout layout;
    Translation::TTransString t;
    TFormMainFixture form;
    EXPECT_FALSE(t.LoadComponent("TFormMain", &form));
    EXPECT_FALSE(t.TCustomTransString::LoadComponent("TFormMain", &form));
    EXPECT_EQ(form.LabelSite()->Caption(), "Site");

    layout.WriteLanguageFile("[TFormMain]\nLabelSite=Ort\nFormMain=Import\n");
    EXPECT_TRUE(t.LoadComponent("TFormMain", &form));
    EXPECT_TRUE(t.TCustomTransString::LoadComponent("TFormMain", &form));
    EXPECT_EQ(form.LabelSite()->Caption(), "Ort");
    EXPECT_EQ(form.Caption(), "Import");
    // A missing section is no failure.
    EXPECT_TRUE(t.LoadComponent("TOther", &form));
}

TEST(ComponentOperations, SavingCreatesTheLanguageFolder)
{
    TProgramLayout layout;
    Translation::TTransString t;
    TFormMainFixture form;
    ASSERT_FALSE(Exists(layout.ProgramFile("Lang")));
    EXPECT_TRUE(t.SaveComponent("TFormMain", &form));
    const std::string saved = ReadFile(layout.LanguageFile());
    EXPECT_EQ(saved.rfind("[TFormMain]\r\nFormMain=Brisvane\r\nFormMain_Hint=\r\n", 0), 0u);
    EXPECT_NE(saved.find("\r\nGroupBoxLocation=Location\r\n"), std::string::npos);
}

TEST(ComponentOperations, FormsGiveOnlyTheirCaptionAndHint)
{
    TProgramLayout layout;
    Translation::TTransString t;
    TFormMainFixture form;
    EXPECT_FALSE(t.LoadForm("TFormMain", &form));
    form.SetHint("Weather import");
    EXPECT_TRUE(t.SaveForm("TFormMain", &form));
    EXPECT_EQ(ReadFile(layout.LanguageFile()),
              "[TFormMain]\r\nFormMain=Brisvane\r\nFormMain_Hint=Weather import\r\n");

    layout.WriteLanguageFile("[TFormMain]\nFormMain=Import\nFormMain_Hint=Hint\nLabelSite=Ort\n");
    EXPECT_TRUE(t.LoadForm("TFormMain", &form));
    EXPECT_EQ(form.Caption(), "Import");
    EXPECT_EQ(form.Hint(), "Hint");
    EXPECT_EQ(form.LabelSite()->Caption(), "Site");
}

TEST(ComponentOperations, SavingAnswersNoWhenTheFolderCannotBeMade)
{
    TProgramLayout layout;
    // A file where the language folder should be.
    testing_support::WriteFile(layout.ProgramFile("Lang"), "");
    Translation::TTransString t;
    TFormMainFixture form;
    EXPECT_FALSE(t.SaveComponent("TFormMain", &form));
    EXPECT_FALSE(t.SaveForm("TFormMain", &form));
    EXPECT_EQ(ReadFile(layout.ProgramFile("Lang")), "");
}

} // namespace
