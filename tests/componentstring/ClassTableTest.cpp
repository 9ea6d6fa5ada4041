/*
 * These tests check which keys the translation walk reads for each component class, and where the
 * texts it reads end up. A recording ini notes the section and key of each read and each write,
 * and answers reads from its Values table. Classes that read only a hint keep their own text even
 * when the table holds a value for their name. Components with no name read nothing, although
 * their children are still walked. Further checks cover the multi-line style flag and a string
 * grid's visibility after a call that succeeds or throws.
 */
#include "FormFixture.h"
#include "RecordingIni.h"

#include "Localization/Componentstring.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Keys = std::vector<std::string>;

struct TRowCase
{
    const char* Title;
    // Builds the component under the owner it is given and names it "N", which every Expected list
    // assumes.
    std::function<TComponent*(TComponent* owner)> Create; // named "N"
    Keys Expected;
};

template <class T> TComponent* Named(TComponent* owner)
{
    auto* component = new T(owner);
    component->SetName("N");
    return component;
}

TEST(ClassTable, EachRowReadsItsKeysInOrder)
{
    // Traced for the grid: with 3 columns, 4 rows, one fixed column and one fixed row, it reads
    // column 0 (N_0_0 to N_0_3) and then row 0 of columns 1 and 2 (N_1_0, N_2_0), so the first
    // number is the column. A dialog reads nothing at all.
    const std::vector<TRowCase> cases = {
        {"labeled edit", Named<TLabeledEdit>, {"N", "N_Label", "N_Hint"}},
        {"label", Named<TLabel>, {"N", "N_Hint"}},
        // Its caption goes with its labeled edit.
        {"bound label", Named<TBoundLabel>, {"N_Hint"}},
        {"other label", Named<TCustomLabel>, {"N", "N_Hint"}},
        {"button", Named<TButton>, {"N", "N_Hint"}},
        {"check box", Named<TCheckBox>, {"N", "N_Hint"}},
        {"combo box", Named<TComboBox>, {"N", "N_Hint"}},
        {"other combo box", Named<TCustomComboBox>, {"N_Hint"}},
        {"edit", Named<TEdit>, {"N_Hint"}},
        {"list box", Named<TListBox>, {"N_Hint"}},
        {"memo", Named<TMemo>, {"N_Hint"}},
        {"group box", Named<TGroupBox>, {"N", "N_Hint"}},
        {"panel", Named<TPanel>, {"N", "N_Hint"}},
        {"radio group",
         [](TComponent* owner)
         {
             auto* group = static_cast<TRadioGroup*>(Named<TRadioGroup>(owner));
             for (const char* item : {"a", "b", "c"})
                 group->Items().Add(item);
             return group;
         },
         {"N", "N_0", "N_1", "N_2", "N_Hint"}},
        {"radio button", Named<TRadioButton>, {"N", "N_Hint"}},
        {"action", Named<TAction>, {"N", "N_Hint"}},
        {"menu item", Named<TMenuItem>, {"N", "N_Hint"}},
        {"tab sheet", Named<TTabSheet>, {"N", "N_Hint"}},
        {"status bar",
         [](TComponent* owner)
         {
             auto* bar = static_cast<TStatusBar*>(Named<TStatusBar>(owner));
             bar->Panels().Add();
             bar->Panels().Add();
             return bar;
         },
         {"N", "N_0", "N_1", "N_Hint"}},
        {"static text", Named<TStaticText>, {"N", "N_Hint"}},
        {"form", Named<TForm>, {"N", "N_Hint"}},
        {"string grid",
         [](TComponent* owner)
         {
             auto* grid = static_cast<TStringGrid*>(Named<TStringGrid>(owner));
             grid->SetColCount(3);
             grid->SetRowCount(4);
             grid->SetFixedCols(1);
             grid->SetFixedRows(1);
             return grid;
         },
         {"N_0_0", "N_0_1", "N_0_2", "N_0_3", "N_1_0", "N_2_0", "N_Hint"}},
        {"speed button", Named<TSpeedButton>, {"N", "N_Hint"}},
        {"page control", Named<TPageControl>, {"N_Hint"}},
        {"dialog", Named<TOpenDialog>, {}},
    };
    // Each case starts with a fresh owner and ini; every read must name section "S", and tfRead
    // alone must write nothing.
    for (const TRowCase& c : cases)
    {
        SCOPED_TRACE(c.Title);
        TComponent owner(nullptr);
        TComponent* component = c.Create(&owner);
        TRecordingIni ini;
        TransComponent(&ini, "S", component, tfRead);
        EXPECT_EQ(ini.Reads, c.Expected);
        EXPECT_EQ(ini.Sections, Keys(c.Expected.size(), "S"));
        EXPECT_TRUE(ini.Writes.empty());
    }
}

TEST(ClassTable, TextsLandWhereTheirKeysSay)
{
    TComponent owner(nullptr);
    TRecordingIni ini;
    // Memo and Combo are given values, yet their texts must stay "kept", because those classes
    // read only their hints.
    ini.Values = {
        {"Edit", "edit"},      {"Edit_Label", "label"},    {"Edit_Hint", "hint"},
        {"Group_1", "second"}, {"Bar", "simple"},          {"Bar_1", "panel"},
        {"Grid_0_2", "cell"},  {"Action", "act"},          {"Action_Hint", "act hint"},
        {"Menu", "menu"},      {"Menu_Hint", "menu hint"}, {"Memo", "never"},
        {"Combo", "never"},
    };
    auto* edit = new TLabeledEdit(&owner);
    edit->SetName("Edit");
    auto* group = new TRadioGroup(&owner);
    group->SetName("Group");
    // Group_1 replaces "two" with "second", while Group_0 is absent and "first" stays, so a
    // missing key leaves its text alone.
    group->Items().Add("first");
    group->Items().Add("two");
    auto* bar = new TStatusBar(&owner);
    bar->SetName("Bar");
    // Panel 0 keeps "zero" because Bar_0 is absent; Bar_1 fills panel 1, and Bar fills the simple
    // text.
    bar->Panels().Add().SetText("zero");
    bar->Panels().Add();
    auto* grid = new TStringGrid(&owner);
    grid->SetName("Grid");
    auto* action = new TAction(&owner);
    action->SetName("Action");
    auto* menu = new TMenuItem(&owner);
    menu->SetName("Menu");
    auto* memo = new TMemo(&owner);
    memo->SetName("Memo");
    memo->SetText("kept");
    auto* combo = new TCustomComboBox(&owner);
    combo->SetName("Combo");
    combo->SetText("kept");

    TransComponentTree(&ini, "S", &owner, tfRead);

    EXPECT_EQ(edit->Text(), "edit");
    EXPECT_EQ(edit->EditLabel()->Caption(), "label");
    EXPECT_EQ(edit->Hint(), "hint");
    EXPECT_EQ(group->Items()[0], "first");
    EXPECT_EQ(group->Items()[1], "second");
    EXPECT_EQ(bar->SimpleText(), "simple");
    EXPECT_EQ(bar->Panels()[0].Text(), "zero");
    EXPECT_EQ(bar->Panels()[1].Text(), "panel");
    // The key Grid_0_2 lands in Cells(0, 2), which matches the column-first order of the keys.
    EXPECT_EQ(grid->Cells(0, 2), "cell");
    EXPECT_EQ(action->Caption(), "act");
    EXPECT_EQ(action->Hint(), "act hint");
    EXPECT_EQ(menu->Caption(), "menu");
    EXPECT_EQ(menu->Hint(), "menu hint");
    EXPECT_EQ(memo->Text(), "kept");
    EXPECT_EQ(combo->Text(), "kept");
}

TEST(ClassTable, AnUnnamedComponentReadsNothingButItsComponentsAreTranslated)
{
    // The panel has no name. Values holds "" and "_Hint", yet the caption keeps "design" and the
    // hint stays empty, so no key is built from an empty name.
    TPanel panel(nullptr);
    panel.SetCaption("design");
    auto* label = new TLabel(&panel);
    label->SetName("Label");
    auto* edit = new TLabeledEdit(&panel);
    edit->SetName("Edit");
    TRecordingIni ini;
    ini.Values = {{"", "never"}, {"_Hint", "never"}, {"Label", "read"}};

    // With both read and write flags, each of the five keys is both read and written.
    TransComponentTree(&ini, "S", &panel, tfRead | tfWrite);

    // The edit's own label is unnamed and reached after the edit: it reads nothing.
    EXPECT_EQ(ini.Reads, (Keys{"Label", "Label_Hint", "Edit", "Edit_Label", "Edit_Hint"}));
    EXPECT_EQ(ini.Writes.size(), 5u);
    EXPECT_EQ(panel.Caption(), "design");
    EXPECT_EQ(panel.Hint(), "");
    EXPECT_EQ(label->Caption(), "read");
}

TEST(ClassTable, TheWalkOverTheImportWindowAsksForEveryKeyInResourceOrder)
{
    TFormMainFixture form;
    TRecordingIni ini;
    ini.Values = {{"FormMain", "Weather import"},
                  {"LabelSite", "Site name"},
                  {"EditSite_Hint", "The site"},
                  {"EditLatitude", "never"}};

    TransComponentTree(&ini, "TFormMain", &form, tfRead);

    // Every key the import window's walk reads must be in FormMainKeys' order, all in the
    // TFormMain section.
    EXPECT_EQ(ini.Reads, FormMainKeys("FormMain"));
    EXPECT_EQ(ini.Sections, Keys(ini.Reads.size(), "TFormMain"));
    EXPECT_EQ(form.Caption(), "Weather import");
    auto* site = static_cast<TLabel*>(form.Components(9));
    ASSERT_EQ(site->Name(), "LabelSite");
    EXPECT_EQ(site->Caption(), "Site name");
    auto* latitude = static_cast<TEdit*>(form.Components(19));
    ASSERT_EQ(latitude->Name(), "EditLatitude");
    // EditLatitude has a value in the table, yet the edit keeps "0", because an edit reads only
    // its hint.
    EXPECT_EQ(latitude->Text(), "0");
    EXPECT_EQ(static_cast<TEdit*>(form.Components(18))->Hint(), "The site");
}

TEST(ClassTable, MultiLineStyleGoesToWindowedControlsButPageControls)
{
    TForm form(nullptr);
    auto* pages = new TPageControl(&form);
    auto* sheet = new TTabSheet(&form);
    auto* button = new TButton(&form);
    auto* label = new TLabel(&form);
    new TAction(&form);
    sheet->SetParent(pages);
    label->SetName("Label");

    // With a null ini, an empty section and only tfMultiLine, the walk just sets window styles:
    // the form, the sheet and the button get BS_MULTILINE, and the page control keeps 0.
    TransComponentTree(nullptr, "", &form, tfMultiLine);

    EXPECT_EQ(form.WindowStyle(), BS_MULTILINE);
    EXPECT_EQ(pages->WindowStyle(), 0u);
    EXPECT_EQ(sheet->WindowStyle(), BS_MULTILINE);
    EXPECT_EQ(button->WindowStyle(), BS_MULTILINE);
    sheet->SetParent(nullptr);
}

// Throws when a control's content changes, so that TransGridFixedCells fails partway through
// writing a cell.
class TThrowingObserver : public IControlObserver
{
public:
    void ControlChanged(TControl&, TControlChange change) override
    {
        if (change == TControlChange::Content)
            throw Exception("refused");
    }
};

TEST(ClassTable, AGridGetsBackItsVisibility)
{
    // For either visibility, the grid must have it back both after a read that succeeds and after
    // one that throws out of TransGridFixedCells.
    for (bool visible : {true, false})
    {
        SCOPED_TRACE(visible);
        TStringGrid grid(nullptr);
        grid.SetName("Grid");
        grid.SetVisible(visible);
        TRecordingIni ini;
        ini.Values = {{"Grid_0_1", "row one"}};
        TransGridFixedCells(&ini, "S", &grid, tfRead);
        EXPECT_EQ(grid.Visible(), visible);
        EXPECT_EQ(grid.Cells(0, 1), "row one");

        TThrowingObserver observer;
        grid.SetObserver(&observer);
        ini.Values = {{"Grid_0_1", "refused"}};
        EXPECT_THROW(TransGridFixedCells(&ini, "S", &grid, tfRead), Exception);
        EXPECT_EQ(grid.Visible(), visible);
        grid.SetObserver(nullptr);
    }
}

} // namespace
