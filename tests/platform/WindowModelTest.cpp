// The behaviour of forms and controls that the window backends only mirror:
// events and their exceptions, texts put into edits and combo boxes, focus and
// tab order, layout, hints, drops, dialogs and the application object.
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/ResString.h"
#include "platform/StdCtrls.h"
#include "support/FakeTextMeasurer.h"
#include "support/HeadlessDriver.h"
#include "support/ScopedCodePage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using testing_support::FakeTextMeasurer;
using testing_support::ScopedCodePage;
using testing_support::TScriptedDialogs;
using testing_support::THeadlessDriver;
using testing_support::THeadlessWindowSystem;

template <class T> T* Make(TCustomForm& form, TWinControl* parent, const char* name)
{
    auto* control = new T(&form);
    control->SetName(name);
    control->SetParent(parent);
    return control;
}

// A shown form with an edit, a combo box, a group box holding two edits, and
// two buttons; the exit events are logged.
struct TFormFixture
{
    TScriptedDialogs Dialogs;
    THeadlessWindowSystem Windows;
    TForm Form{nullptr};
    TEdit* First = Make<TEdit>(Form, &Form, "First");
    TComboBox* Box = Make<TComboBox>(Form, &Form, "Box");
    TGroupBox* Group = Make<TGroupBox>(Form, &Form, "Group");
    TEdit* Inner1 = Make<TEdit>(Form, Group, "Inner1");
    TEdit* Inner2 = Make<TEdit>(Form, Group, "Inner2");
    TButton* Ok = Make<TButton>(Form, &Form, "Ok");
    TButton* Other = Make<TButton>(Form, &Form, "Other");
    TLabel* Caption = Make<TLabel>(Form, &Form, "Caption");
    std::vector<std::string> Log;
    THeadlessDriver Driver{Form};

    TFormFixture()
    {
        for (TWinControl* control : std::vector<TWinControl*>{First, Box, Inner1, Inner2, Ok, Other})
            control->OnExit = [this](TComponent* sender) { Log.push_back("exit " + sender->Name()); };
        Ok->OnClick = [this](TComponent*) { Log.push_back("click Ok"); };
        Form.Show();
    }
};

TEST(Events, AnEscapingExceptionIsShownAndTheRunGoesOn)
{
    TScriptedDialogs dialogs;
    TButton button(nullptr);
    struct TCase
    {
        const char* Title;
        std::function<void()> Throw;
        std::string Shown;
    };
    const TCase cases[] = {
        {"class library", [] { throw EConvertError("'x' is no number"); }, "'x' is no number"},
        {"standard", [] { throw std::runtime_error("hidden"); }, ""},
        {"anything", [] { throw 42; }, ""},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Title);
        dialogs.Boxes.clear();
        button.OnClick = [&](TComponent*) { c.Throw(); };
        button.Click();
        ASSERT_EQ(dialogs.Boxes.size(), 1u);
        EXPECT_EQ(dialogs.Boxes[0].Text, c.Shown);
        EXPECT_EQ(dialogs.Boxes[0].Type, mtError);
        EXPECT_EQ(dialogs.Boxes[0].Title, Application->Title());
        EXPECT_EQ(dialogs.Boxes[0].Buttons,
                  (std::vector<TMessageBoxButton>{{LoadResString(&Consts::SMsgDlgOK), mrOk}}));
    }
    EXPECT_EQ(Application->Title(), "platform_tests");
}

TEST(Events, AHandlerMayReplaceItsOwnEventWhileItRuns)
{
    TButton button(nullptr);
    int calls = 0;
    button.OnClick = [&](TComponent*)
    {
        button.OnClick = nullptr;
        ++calls;
    };
    button.Click();
    button.Click();
    EXPECT_EQ(calls, 1);
}

TEST(Edits, ProgramTextsFireTheChangeEventAndLineBreaksNeverGetIn)
{
    TEdit edit(nullptr);
    std::vector<std::string> changes;
    edit.OnChange = [&](TComponent*) { changes.push_back(edit.Text()); };

    edit.SetText("C:\\data\r\nfile.dat\n");
    edit.SetText("C:\\datafile.dat"); // the same after the breaks are dropped
    EXPECT_TRUE(edit.UserEdit("a\rb"));
    edit.SetReadOnly(true);
    EXPECT_FALSE(edit.UserEdit("refused"));
    edit.SetText("program");

    EXPECT_EQ(changes, (std::vector<std::string>{"C:\\datafile.dat", "ab", "program"}));

    TMemo memo(nullptr);
    memo.SetText("one\r\ntwo");
    EXPECT_EQ(memo.Text(), "one\r\ntwo");
}

TEST(Edits, LetterCaseAppliesToTypingOnly)
{
    TEdit edit(nullptr);
    edit.SetCharCase(ecUpperCase);
    edit.SetText("japan");
    EXPECT_EQ(edit.Text(), "japan");
    edit.UserEdit("côte d'ivoire");
    EXPECT_EQ(edit.Text(), "CÔTE D'IVOIRE");
}

TEST(CharCase, LettersChangeCharacterByCharacter)
{
    struct TCase
    {
        TCodePage CodePage;
        std::string Text;
        TEditCharCase Case;
        std::string Expected;
    };
    const TCase cases[] = {
        {TCodePage::Utf8, "abc xyz 09", ecUpperCase, "ABC XYZ 09"},
        {TCodePage::Utf8, "éÿœłžς", ecUpperCase, "ÉŸŒŁŽΣ"},
        {TCodePage::Utf8, "россия ｊａｐａｎ", ecUpperCase, "РОССИЯ ＪＡＰＡＮ"},
        {TCodePage::Utf8, "ÉCOLE Ё", ecLowerCase, "école ё"},
        {TCodePage::Utf8, "日本 ß ÷", ecUpperCase, "日本 ß ÷"},
        // CP932: the second byte of "ャ" (0x83 0x61) is an "a", and that of
        // "ソ" (0x83 0x5C) a backslash; full-width letters have both cases.
        {TCodePage::Cp932, "a\x83\x61z", ecUpperCase, "A\x83\x61Z"},
        {TCodePage::Cp932, "\x83\x5C\x82\x81", ecUpperCase, "\x83\x5C\x82\x60"},
        {TCodePage::Cp932, "\x82\x60" "B", ecLowerCase, "\x82\x81" "b"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Expected);
        ScopedCodePage codePage(c.CodePage);
        EXPECT_EQ(ApplyCharCase(c.Text, c.Case), c.Expected);
    }
    EXPECT_EQ(ApplyCharCase("mixed", ecNormal), "mixed");
}

TEST(ComboBoxes, ChangesByTheProgramFireNoEventAndUserChoicesDo)
{
    TComboBox box(nullptr);
    box.SetStyle(csOwnerDrawFixed);
    int changes = 0;
    box.OnChange = [&](TComponent*) { ++changes; };

    box.SetText("not an item");
    EXPECT_EQ(box.Text(), "");
    box.Items().Add("Meteonorm");
    box.Items().Add("SolarGIS");
    box.SetItemIndex(1);
    EXPECT_EQ(box.Text(), "SolarGIS");
    box.SetItemIndex(5);
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(box.Text(), "");
    EXPECT_FALSE(box.UserEdit("typed"));
    EXPECT_EQ(changes, 0);

    box.UserSelect(0);
    box.UserSelect(0);
    box.UserSelect(9);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(box.Text(), "Meteonorm");

    box.Items().Clear();
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(box.Text(), "");
    EXPECT_EQ(changes, 2);
}

TEST(ComboBoxes, AnEditableBoxKeepsItsTextWhenItsItemsAreRefilled)
{
    TComboBox box(nullptr);
    box.SetCharCase(ecUpperCase);
    // Text and position as each change event sees them.
    std::vector<std::string> changes;
    box.OnChange = [&](TComponent*)
    { changes.push_back(box.Text() + " " + std::to_string(box.ItemIndex())); };
    box.Items().Add("FRANCE");

    EXPECT_TRUE(box.UserEdit("ja\r\npan"));
    EXPECT_EQ(box.Text(), "JAPAN");
    EXPECT_EQ(box.ItemIndex(), -1);
    // Every change of the list by the program is a change of the box.
    box.Items().Clear();
    box.Items().Add("FRANCE");
    box.Items().Add("JAPAN");
    EXPECT_EQ(box.Text(), "JAPAN");
    EXPECT_EQ(box.ItemIndex(), 1);
    EXPECT_EQ(changes, (std::vector<std::string>{" -1", "JAPAN -1", "JAPAN -1", "JAPAN -1",
                                                 "JAPAN 1"}));

    box.UserSelect(0);
    EXPECT_EQ(box.Text(), "FRANCE");
    EXPECT_EQ(changes.size(), 6u);
}

TEST(Focus, MovingTheFocusFiresTheExitOfTheControlThatHadIt)
{
    TFormFixture f;
    EXPECT_EQ(f.Form.ActiveControl(), f.First);
    EXPECT_TRUE(f.First->Focused());

    EXPECT_TRUE(f.Driver.Click(f.Inner1));
    EXPECT_TRUE(f.Driver.Click(f.Inner1)); // already there: no exit
    EXPECT_TRUE(f.Driver.Click(f.Caption)); // a label takes no focus
    EXPECT_TRUE(f.Driver.Click(f.Ok));
    EXPECT_EQ(f.Log, (std::vector<std::string>{"exit First", "exit Inner1", "click Ok"}));

    f.Other->SetEnabled(false);
    EXPECT_FALSE(f.Driver.Click(f.Other));
    EXPECT_EQ(f.Form.ActiveControl(), f.Ok);
    EXPECT_FALSE(f.Form.SetFocusedControl(f.Other));
    EXPECT_THROW(f.Other->SetFocus(), EInvalidOperation);
}

TEST(Focus, AClickIsLostWhenTheExitShowsADialogOrDisablesTheButton)
{
    struct TCase
    {
        const char* Title;
        std::function<void(TFormFixture&)> Exit;
        bool Clicked;
    };
    const TCase cases[] = {
        {"nothing", [](TFormFixture&) {}, true},
        {"message box", [](TFormFixture&) { MessageDlg("bad", mtError, {mbOK}, 0); }, false},
        {"disabled", [](TFormFixture& f) { f.Ok->SetEnabled(false); }, false},
        {"hidden", [](TFormFixture& f) { f.Ok->SetVisible(false); }, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Title);
        TFormFixture f;
        f.First->OnExit = [&](TComponent*) { c.Exit(f); };
        EXPECT_EQ(f.Driver.Click(f.Ok), c.Clicked);
        EXPECT_EQ(f.Log, c.Clicked ? std::vector<std::string>{"click Ok"} : std::vector<std::string>{});
    }
}

TEST(Focus, TabFollowsTheTabOrderIntoContainersAndAround)
{
    TFormFixture f;
    f.Ok->SetTabOrder(0);
    f.Inner2->SetTabOrder(0);
    f.Box->SetVisible(false);
    // Tab order now: Ok, First, Box (hidden), Group (no tab stop) with Inner2,
    // Inner1, then Other.
    std::vector<std::string> visited;
    for (int i = 0; i < 6; ++i)
    {
        f.Driver.Tab();
        visited.push_back(f.Driver.Focused()->Name());
    }
    EXPECT_EQ(visited,
              (std::vector<std::string>{"Inner2", "Inner1", "Other", "Ok", "First", "Inner2"}));
    f.Driver.Tab(true);
    EXPECT_EQ(f.Driver.Focused(), f.First);
    EXPECT_EQ(f.Ok->TabOrder(), 0);
    EXPECT_EQ(f.Other->TabOrder(), 4);
}

TEST(Focus, ADestroyedControlTakesTheFocusWithIt)
{
    TFormFixture f;
    f.Driver.Click(f.Inner2);
    delete f.Group; // also no longer the parent of Inner1 and Inner2
    EXPECT_EQ(f.Form.ActiveControl(), nullptr);
    f.Driver.Tab();
    EXPECT_EQ(f.Form.ActiveControl(), f.First);
}

TEST(Observers, HearOfTheEndOfEveryControlOfAForm)
{
    struct TEnds : IControlObserver
    {
        void ControlChanged(TControl&, TControlChange) override {}
        void ControlDestroying(TControl& control) override { Ended.push_back(&control); }
        std::vector<TControl*> Ended;
    } ends;
    auto* form = new TForm(nullptr);
    auto* edit = new TEdit(form);
    auto* label = new TLabel(form);
    for (TControl* control : std::vector<TControl*>{form, edit, label})
        control->SetObserver(&ends);
    Free(form);
    EXPECT_EQ(ends.Ended, (std::vector<TControl*>{form, edit, label}));
}

TEST(Layout, AnchoredControlsFollowTheFormWithinItsConstraints)
{
    TForm form(nullptr);
    form.SetConstraints({410, 330, 0, 330});
    form.SetClientWidth(484);
    form.SetClientHeight(292);
    EXPECT_EQ(form.Width(), 500);
    EXPECT_EQ(form.Height(), 330);

    struct TChild
    {
        TAnchors Anchors;
        int Left, Top, Width, Height;
        int WiderLeft, WiderWidth;
    };
    const TChild children[] = {
        {akLeft | akTop, 8, 11, 69, 13, 8, 69},
        {akLeft | akTop | akRight, 8, 49, 381, 21, 8, 481},
        {akTop | akRight, 401, 47, 75, 25, 501, 75},
        {akLeft | akTop | akRight | akBottom, 0, 270, 486, 23, 0, 586},
    };
    std::vector<TControl*> controls;
    for (const TChild& c : children)
    {
        auto* control = new TEdit(&form);
        control->SetParent(&form);
        control->SetBounds(c.Left, c.Top, c.Width, c.Height);
        control->SetAnchors(c.Anchors);
        controls.push_back(control);
    }
    auto* bar = new TStatusBar(&form);
    bar->SetHeight(19);
    bar->SetParent(&form);
    bar->SetAlign(alBottom);
    EXPECT_EQ(bar->Top(), 273);
    EXPECT_EQ(bar->Width(), 484);

    form.SetBounds(0, 0, 600, 400);
    EXPECT_EQ(form.Height(), 330);
    for (std::size_t i = 0; i < controls.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(controls[i]->Left(), children[i].WiderLeft);
        EXPECT_EQ(controls[i]->Width(), children[i].WiderWidth);
        EXPECT_EQ(controls[i]->Top(), children[i].Top);
    }
    EXPECT_EQ(bar->Width(), 584);

    form.SetWidth(100);
    EXPECT_EQ(form.Width(), 410);
    EXPECT_EQ(controls[1]->Width(), 381 - 90);
    EXPECT_EQ(controls[2]->Left(), 401 - 90);
}

TEST(Layout, AnAutoSizedLabelTakesTheSizeOfItsText)
{
    TLabel label(nullptr);
    label.SetBounds(395, 11, 72, 13);
    label.SetAutoSize(true);
    label.SetCaption("measured without a measurer");
    EXPECT_EQ(label.Width(), 72);

    FakeTextMeasurer measurer;
    label.SetCaption("Interval");
    EXPECT_EQ(label.Width(), 8 * FakeTextMeasurer::CharWidth(8));
    EXPECT_EQ(label.Height(), FakeTextMeasurer::LineHeight(8));
    label.SetCaption("two\r\nlines");
    EXPECT_EQ(label.Height(), 2 * FakeTextMeasurer::LineHeight(8));
    label.SetCaption("");
    EXPECT_EQ(label.Width(), FakeTextMeasurer::CharWidth(8));
    label.Font().SetSize(10);
    EXPECT_EQ(label.Height(), FakeTextMeasurer::LineHeight(10));

    // Anchored to the right only, a label keeps its right edge and grows to
    // the left; anchored on both sides, it keeps its left edge.
    for (const TAnchors anchors : {TAnchors{akTop | akRight}, TAnchors{akLeft | akTop | akRight}})
    {
        SCOPED_TRACE(anchors);
        TLabel anchored(nullptr);
        anchored.SetBounds(395, 11, 72, 13);
        anchored.SetAnchors(anchors);
        anchored.SetAutoSize(true);
        const int right = anchored.Left() + anchored.Width();
        anchored.SetCaption("Intervall:monatlich");
        EXPECT_EQ(anchored.Width(), 19 * FakeTextMeasurer::CharWidth(8));
        if ((anchors & akLeft) != 0)
            EXPECT_EQ(anchored.Left(), 395);
        else
            EXPECT_EQ(anchored.Left() + anchored.Width(), right);
    }
}

TEST(Hints, TheStatusBarShowsTheLongHintOfTheControlUnderTheMouse)
{
    TFormFixture f;
    auto* bar = Make<TStatusBar>(f.Form, &f.Form, "Bar");
    bar->SetSimplePanel(true);
    bar->SetAutoHint(true);
    f.First->SetHint("File|The weather file to import");
    f.Group->SetHint("Where the site lies");

    f.Driver.Hover(f.First);
    EXPECT_EQ(bar->SimpleText(), "The weather file to import");
    f.Driver.Hover(f.Inner1);
    EXPECT_EQ(bar->SimpleText(), "Where the site lies");
    f.Driver.Hover(f.Ok);
    EXPECT_EQ(bar->SimpleText(), "");

    ScopedCodePage cp932(TCodePage::Cp932);
    // The second byte of "ポ" (0x83 0x7C) is no bar.
    EXPECT_EQ(GetShortHint("\x83\x7C|long"), "\x83\x7C");
    EXPECT_EQ(GetLongHint("\x83\x7C|long"), "long");
}

// Records the paths of each drop, and can raise.
class TDropForm : public TForm
{
public:
    TDropForm() : TForm(nullptr) {}
    std::vector<std::optional<AnsiString>> Paths;
    bool Raise = false;

protected:
    void WMDropFiles(TWMDropFiles& message) override
    {
        for (unsigned i = 0; i < DragQueryFileCount(message.Drop); ++i)
            Paths.push_back(DragQueryFile(message.Drop, i));
        if (Raise)
            throw EFOpenError("cannot open");
    }
};

TEST(Drops, PathsArriveWholeAndAreReleasedOnEveryPath)
{
    TScriptedDialogs dialogs;
    TDropForm form;
    form.DropFiles({"/tmp/ignored.dat"});
    EXPECT_TRUE(form.Paths.empty());

    DragAcceptFiles(&form, true);
    const std::string longPath = "/tmp/" + std::string(300, 'x') + ".dat";
    form.Raise = true;
    form.DropFiles({longPath, "/tmp/b.csv"});
    ASSERT_EQ(form.Paths.size(), 2u);
    EXPECT_EQ(form.Paths[0], longPath);
    EXPECT_EQ(form.Paths[1], "/tmp/b.csv");
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    EXPECT_EQ(dialogs.Boxes[0].Text, "cannot open");
}

TEST(Drops, APathThatDoesNotConvertToTheCodePageIsRefused)
{
    ScopedCodePage cp932(TCodePage::Cp932);
    TDropForm form;
    DragAcceptFiles(&form, true);
    form.DropFiles({"/tmp/\xE6\x97\xA5\xE6\x9C\xAC.dat", "/tmp/caf\xC3\xA9.dat"});
    ASSERT_EQ(form.Paths.size(), 2u);
    EXPECT_EQ(form.Paths[0], "/tmp/\x93\xFA\x96\x7B.dat");
    EXPECT_EQ(form.Paths[1], std::nullopt);
    EXPECT_EQ(DragQueryFile(nullptr, 0), std::nullopt);
}

TEST(Dialogs, MessageBoxesTakeTitlesAndButtonsFromTheMessageRecords)
{
    TScriptedDialogs dialogs;
    const unsigned long before = ShownDialogCount();
    EXPECT_EQ(MessageDlg("done", mtInformation, {mbOK}, 0), mrOk);
    MessageDlg("failed", mtError, {mbCancel, mbOK}, 0);
    ASSERT_EQ(dialogs.Boxes.size(), 2u);
    EXPECT_EQ(dialogs.Boxes[0].Title, LoadResString(&Consts::SMsgDlgInformation));
    EXPECT_EQ(dialogs.Boxes[1].Title, LoadResString(&Consts::SMsgDlgError));
    EXPECT_EQ(dialogs.Boxes[1].Buttons,
              (std::vector<TMessageBoxButton>{{LoadResString(&Consts::SMsgDlgOK), mrOk},
                                              {LoadResString(&Consts::SMsgDlgCancel), mrCancel}}));

    TOpenDialog open(nullptr);
    open.SetFileName("start.dat");
    dialogs.OpenAnswers = {std::nullopt, AnsiString("/data/chosen.dat")};
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName(), "start.dat");
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName(), "/data/chosen.dat");
    EXPECT_EQ(ShownDialogCount(), before + 4);
}

TEST(Dialogs, FiltersSplitIntoDescriptionsAndMasks)
{
    EXPECT_EQ(SplitFilter("dat|*.dat;*.txt|*|*"),
              (std::vector<TFilterPair>{{"dat", {"*.dat", "*.txt"}}, {"*", {"*"}}}));
    EXPECT_EQ(SplitFilter("csv|*.csv|odd"),
              (std::vector<TFilterPair>{{"csv", {"*.csv"}}, {"odd", {}}}));
    EXPECT_TRUE(SplitFilter("").empty());
}

// Logs its destroy event.
class TLoggingForm : public TForm
{
public:
    explicit TLoggingForm(TComponent* owner) : TForm(owner)
    {
        OnDestroy = [this](TComponent*) { Log().push_back("destroy " + Name()); };
    }
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }
};

TEST(ApplicationObject, CreatesRunsAndFreesItsForms)
{
    THeadlessWindowSystem windows;
    TLoggingForm::Log().clear();
    Application->Initialize();
    TLoggingForm* main = nullptr;
    TLoggingForm* second = nullptr;
    Application->CreateForm(main);
    Application->CreateForm(second);
    main->SetName("Main");
    second->SetName("Second");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Application->MainForm(), main);
    EXPECT_FALSE(main->Visible());

    Application->Run();
    EXPECT_EQ(windows.Initialized, 1);
    EXPECT_EQ(windows.Shown, (std::vector<TCustomForm*>{main}));
    EXPECT_EQ(windows.LoopRuns, 1);

    second->Close();
    EXPECT_FALSE(Application->Terminated());
    main->Close();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(windows.Quits, 1);

    Free(second);
    Application->DestroyComponents();
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(TLoggingForm::Log(), (std::vector<std::string>{"destroy Second", "destroy Main"}));
}

} // namespace
