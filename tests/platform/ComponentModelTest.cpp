/*
 * Tests the component and control model: ownership, where an owner deletes its components and a
 * component deleted first leaves its owner's list; the parent tree, which is kept apart from
 * ownership and guarded against cycles; font inheritance through ParentFont; and state changes
 * reported to an IControlObserver. It also pins the class hierarchy and ClassName of each control
 * kind and a few controls' own rules: labeled edit, word wrap, string grid, status bar and canvas.
 * TTracked and TRecordingObserver record deletions and notices so that the order of events can be
 * checked.
 */
#include "platform/ActnList.h"
#include "platform/Buttons.h"
#include "platform/ComCtrls.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/Grids.h"
#include "platform/Menus.h"
#include "platform/StdCtrls.h"
#include "support/FakeTextMeasurer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Records its own deletion.
class TTracked : public TComponent
{
public:
    // log_ is a reference: the vector must outlive every TTracked that writes to it.
    TTracked(TComponent* owner, std::string tag, std::vector<std::string>& log)
        : TComponent(owner), tag_(std::move(tag)), log_(log)
    {
    }
    // Appends the tag on destruction, so the log shows the order in which owners delete their
    // components.
    ~TTracked() override { log_.push_back(tag_); }

private:
    std::string tag_;
    std::vector<std::string>& log_;
};

class TRecordingObserver : public IControlObserver
{
public:
    void ControlChanged(TControl& control, TControlChange change) override
    {
        // The tests below only compare the stored control pointers, never follow them.
        Changes.emplace_back(&control, change);
    }
    std::vector<std::pair<TControl*, TControlChange>> Changes;
};

// The log shows c first, deleted by hand; then root, because ~TTracked runs before the TComponent
// part deletes the owned components, then a, b in insertion order, with a deleting a1 before b is
// reached.
TEST(ComponentOwnership, OwnerDeletesItsComponentsInListOrder)
{
    std::vector<std::string> log;
    {
        TTracked root(nullptr, "root", log);
        auto* a = new TTracked(&root, "a", log);
        // a1 is owned by a, not by root, so root counts three components.
        new TTracked(a, "a1", log);
        new TTracked(&root, "b", log);
        auto* c = new TTracked(&root, "c", log);
        ASSERT_EQ(root.ComponentCount(), 3);
        EXPECT_EQ(root.Components(2), c);
        EXPECT_EQ(c->Owner(), &root);

        // Deleted early, it leaves the list and is not deleted twice.
        delete c;
        // Deleting c by hand removed it from root's list, so root later deletes only a and b.
        EXPECT_EQ(root.ComponentCount(), 2);
        log.push_back("--");
    }
    EXPECT_EQ(log, (std::vector<std::string>{"c", "--", "root", "a", "a1", "b"}));
}

// InsertComponent moves the component: the old owner's list loses it and Owner() changes, so only
// second deletes it.
TEST(ComponentOwnership, InsertMovesFromThePreviousOwnerAndBadIndexRaises)
{
    TComponent first(nullptr);
    TComponent second(nullptr);
    auto* moved = new TComponent(&first);
    second.InsertComponent(moved);
    EXPECT_EQ(first.ComponentCount(), 0);
    EXPECT_EQ(second.ComponentCount(), 1);
    EXPECT_EQ(moved->Owner(), &second);

    // Components checks its index and throws EListError one past the end and below zero.
    EXPECT_THROW(second.Components(1), EListError);
    EXPECT_THROW(second.Components(-1), EListError);
}

// Owner and parent are separate: the form owns both controls while the label's parent is the box.
TEST(ControlParents, ParentTreeIsApartFromOwnership)
{
    TForm form(nullptr);
    auto* box = new TGroupBox(&form);
    auto* label = new TLabel(&form);
    box->SetParent(&form);
    label->SetParent(box);

    ASSERT_EQ(form.ControlCount(), 1);
    EXPECT_EQ(form.Controls(0), box);
    ASSERT_EQ(box->ControlCount(), 1);
    EXPECT_EQ(box->Controls(0), label);
    EXPECT_EQ(label->Owner(), &form);
    EXPECT_THROW(box->Controls(1), EListError);

    // A parent deleted first leaves its child without parent; the owner still
    // holds the child.
    delete box;
    // Deleting the parent clears the child's parent but does not delete the child, which the form
    // still owns.
    EXPECT_EQ(label->Parent(), nullptr);
    EXPECT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.ControlCount(), 0);

    label->SetParent(&form);
    // A control deleted while parented also leaves its parent's control list.
    delete label;
    EXPECT_EQ(form.ControlCount(), 0);
}

// SetParent refuses the control itself or any of its descendants and throws before changing
// anything, so outer stays without a parent.
TEST(ControlParents, AControlCannotBecomeItsOwnAncestor)
{
    TPanel outer(nullptr);
    TPanel inner(nullptr);
    inner.SetParent(&outer);
    EXPECT_THROW(outer.SetParent(&inner), EInvalidOperation);
    EXPECT_THROW(outer.SetParent(&outer), EInvalidOperation);
    EXPECT_EQ(outer.Parent(), nullptr);
    // Undoes the parent link before the two stack objects are destroyed.
    inner.SetParent(nullptr);
}

// A control with ParentFont true takes its parent's font at once and on every later change;
// setting any part of its own font turns ParentFont off, and SetParentFont(true) takes the
// parent's font again. A form starts with ParentFont false, a button with true.
TEST(ControlFonts, ParentFontFollowsUntilTheOwnFontIsSet)
{
    TForm form(nullptr);
    EXPECT_FALSE(form.ParentFont());
    form.Font().SetSize(10);

    TPanel panel(nullptr);
    TButton button(nullptr);
    EXPECT_TRUE(button.ParentFont());
    button.SetParent(&panel);
    panel.SetParent(&form); // the chain takes the form's font at once
    EXPECT_EQ(panel.Font().Size(), 10);
    EXPECT_EQ(button.Font().Size(), 10);

    form.Font().SetName("Serif");
    form.Font().SetSize(12);
    EXPECT_EQ(button.Font().Size(), 12);
    EXPECT_EQ(button.Font().Name(), "Serif");
    EXPECT_TRUE(button.ParentFont());

    // The button's own size switches ParentFont off, so the form's 14 reaches the panel but stops
    // there.
    button.Font().SetSize(7);
    EXPECT_FALSE(button.ParentFont());
    form.Font().SetSize(14);
    EXPECT_EQ(panel.Font().Size(), 14);
    EXPECT_EQ(button.Font().Size(), 7);

    button.SetParentFont(true);
    EXPECT_EQ(button.Font().Size(), 14);

    TFont own;
    own.SetSize(9);
    // SetFont ends the panel's inheritance, and the button, still following its parent, takes the
    // panel's 9.
    panel.SetFont(own);
    EXPECT_FALSE(panel.ParentFont());
    EXPECT_EQ(button.Font().Size(), 9);
    // Parent links are undone before the stack objects are destroyed.
    button.SetParent(nullptr);
    panel.SetParent(nullptr);
}

// Each setter reports one change without any window, a setter given the current value reports
// nothing, and notices arrive in call order.
TEST(ControlState, StateChangesReachTheObserverWithoutAWindow)
{
    TRecordingObserver observer; // outlives the control, which reports its end
    TEdit edit(nullptr);
    edit.SetObserver(&observer);

    edit.SetText("0");
    edit.SetText("0"); // unchanged: no notice
    edit.SetWindowStyle(edit.WindowStyle() | ES_RIGHT);
    edit.SetBounds(141, 97, 100, 21);
    edit.SetAnchors(akLeft | akTop | akRight);

    EXPECT_EQ(edit.Caption(), "0");
    EXPECT_EQ(edit.WindowStyle() & ES_RIGHT, ES_RIGHT);
    std::vector<TControlChange> changes;
    for (const auto& [control, change] : observer.Changes)
    {
        EXPECT_EQ(control, &edit);
        changes.push_back(change);
    }
    EXPECT_EQ(changes,
              (std::vector<TControlChange>{TControlChange::Text, TControlChange::Style,
                                           TControlChange::Bounds, TControlChange::Anchors}));
}

// Width is client width plus frame extent: 484 + 16 = 500 and 292 + 38 = 330. A label with no
// frame set has a width equal to its client width.
TEST(ControlState, ClientSizeIsTheSizeLessTheFrame)
{
    TForm form(nullptr);
    form.SetFrameExtent(16, 38);
    form.SetClientWidth(484);
    form.SetClientHeight(292);
    EXPECT_EQ(form.Width(), 500);
    EXPECT_EQ(form.Height(), 330);
    EXPECT_EQ(form.ClientWidth(), 484);

    TLabel label(nullptr);
    label.SetClientWidth(69);
    EXPECT_EQ(label.Width(), 69);
}

struct TKind
{
    const char* ClassName;
    std::function<TComponent*(TComponent*)> Create;
    bool Control;
    bool Windowed;
};

// Looks the name up in a fixed table of constructors and builds the component with the given
// owner; an unknown name records a test failure and returns nullptr, which the caller asserts
// against.
TComponent* Make(const char* name, TComponent* owner)
{
    // static, so the table is built once, on the first call.
    static const std::vector<std::pair<const char*, std::function<TComponent*(TComponent*)>>>
        makers = {
            {"TLabel", [](TComponent* o) { return new TLabel(o); }},
            {"TBoundLabel", [](TComponent* o) { return new TBoundLabel(o); }},
            {"TEdit", [](TComponent* o) { return new TEdit(o); }},
            {"TMemo", [](TComponent* o) { return new TMemo(o); }},
            {"TLabeledEdit", [](TComponent* o) { return new TLabeledEdit(o); }},
            {"TButton", [](TComponent* o) { return new TButton(o); }},
            {"TCheckBox", [](TComponent* o) { return new TCheckBox(o); }},
            {"TRadioButton", [](TComponent* o) { return new TRadioButton(o); }},
            {"TCustomComboBox", [](TComponent* o) { return new TCustomComboBox(o); }},
            {"TComboBox", [](TComponent* o) { return new TComboBox(o); }},
            {"TListBox", [](TComponent* o) { return new TListBox(o); }},
            {"TGroupBox", [](TComponent* o) { return new TGroupBox(o); }},
            {"TRadioGroup", [](TComponent* o) { return new TRadioGroup(o); }},
            {"TPanel", [](TComponent* o) { return new TPanel(o); }},
            {"TStatusBar", [](TComponent* o) { return new TStatusBar(o); }},
            {"TStaticText", [](TComponent* o) { return new TStaticText(o); }},
            {"TTabSheet", [](TComponent* o) { return new TTabSheet(o); }},
            {"TPageControl", [](TComponent* o) { return new TPageControl(o); }},
            {"TStringGrid", [](TComponent* o) { return new TStringGrid(o); }},
            {"TSpeedButton", [](TComponent* o) { return new TSpeedButton(o); }},
            {"TAction", [](TComponent* o) { return new TAction(o); }},
            {"TMenuItem", [](TComponent* o) { return new TMenuItem(o); }},
            {"TForm", [](TComponent* o) { return new TForm(o); }},
            {"TOpenDialog", [](TComponent* o) { return new TOpenDialog(o); }},
        };
    for (const auto& [className, make] : makers)
    {
        if (std::string(className) == name)
            return make(owner);
    }
    ADD_FAILURE() << "no maker for " << name;
    return nullptr;
}

// True when c is a T or derives from one; used for the is-a tables below.
template <class T> bool Is(TComponent* c)
{
    return dynamic_cast<T*>(c) != nullptr;
}

// The facts the first-match order of the component texts relies on.
TEST(ControlClasses, InheritanceAndClassNames)
{
    // Is holds the checks that must pass, IsNot those that must fail; e.g. TBoundLabel must be a
    // TCustomLabel but not a TLabel.
    struct TCase
    {
        const char* Name;
        std::vector<bool (*)(TComponent*)> Is;
        std::vector<bool (*)(TComponent*)> IsNot;
    };
    const std::vector<TCase> cases = {
        {"TLabel", {Is<TCustomLabel>, Is<TGraphicControl>}, {Is<TWinControl>}},
        {"TBoundLabel", {Is<TCustomLabel>}, {Is<TLabel>}},
        {"TEdit", {Is<TCustomEdit>, Is<TWinControl>}, {Is<TCustomMemo>}},
        {"TMemo", {Is<TCustomMemo>, Is<TCustomEdit>}, {}},
        {"TLabeledEdit", {Is<TCustomEdit>}, {Is<TEdit>}},
        {"TButton", {Is<TButtonControl>}, {}},
        {"TCheckBox", {Is<TButtonControl>}, {Is<TButton>}},
        {"TRadioButton", {Is<TButtonControl>}, {Is<TCheckBox>}},
        {"TCustomComboBox", {Is<TCustomCombo>}, {Is<TComboBox>}},
        {"TComboBox", {Is<TCustomComboBox>, Is<TCustomCombo>}, {}},
        {"TListBox", {Is<TCustomListBox>}, {}},
        {"TGroupBox", {Is<TCustomGroupBox>}, {}},
        {"TRadioGroup", {Is<TCustomRadioGroup>, Is<TCustomGroupBox>}, {Is<TGroupBox>}},
        {"TPanel", {Is<TWinControl>}, {Is<TCustomGroupBox>}},
        {"TStatusBar", {Is<TWinControl>}, {}},
        {"TStaticText", {Is<TWinControl>}, {Is<TCustomLabel>}},
        {"TTabSheet", {Is<TWinControl>}, {Is<TPageControl>}},
        {"TPageControl", {Is<TWinControl>}, {}},
        {"TStringGrid", {Is<TWinControl>}, {}},
        {"TSpeedButton", {Is<TGraphicControl>}, {Is<TWinControl>, Is<TButtonControl>}},
        {"TAction", {Is<TCustomAction>}, {Is<TControl>}},
        {"TMenuItem", {Is<TComponent>}, {Is<TControl>}},
        {"TForm", {Is<TCustomForm>, Is<TWinControl>}, {}},
        {"TOpenDialog", {Is<TComponent>}, {Is<TControl>}},
    };
    // Every component made below is owned by owner, which deletes them all when the test ends.
    TComponent owner(nullptr);
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TComponent* component = Make(c.Name, &owner);
        ASSERT_NE(component, nullptr);
        // ClassName must give back the same string the table used to make the component.
        EXPECT_EQ(component->ClassName(), c.Name);
        for (std::size_t i = 0; i < c.Is.size(); ++i)
            EXPECT_TRUE(c.Is[i](component)) << "is-a #" << i;
        for (std::size_t i = 0; i < c.IsNot.size(); ++i)
            EXPECT_FALSE(c.IsNot[i](component)) << "is-not-a #" << i;
    }
}

// A TLabeledEdit makes its TBoundLabel as its single owned component, unnamed, and giving the edit
// a parent puts the label on that parent too, so the form has two controls.
TEST(ControlClasses, LabeledEditOwnsAnUnnamedLabelOnItsParent)
{
    TForm form(nullptr);
    auto* edit = new TLabeledEdit(&form);
    edit->SetName("EditSite");
    TBoundLabel* label = edit->EditLabel();
    ASSERT_EQ(edit->ComponentCount(), 1);
    EXPECT_EQ(edit->Components(0), label);
    EXPECT_EQ(label->Name(), "");

    edit->SetParent(&form);
    EXPECT_EQ(label->Parent(), &form);
    EXPECT_EQ(form.ControlCount(), 2);
}

// WordWrap starts off for labels and buttons and on for memos, and each setter takes effect.
TEST(ControlClasses, WordWrapBelongsToLabelsButtonsAndMemos)
{
    TLabel label(nullptr);
    TButton button(nullptr);
    TMemo memo(nullptr);
    EXPECT_FALSE(label.WordWrap());
    EXPECT_FALSE(button.WordWrap());
    EXPECT_TRUE(memo.WordWrap());
    label.SetWordWrap(true);
    button.SetWordWrap(true);
    memo.SetWordWrap(false);
    EXPECT_TRUE(label.WordWrap());
    EXPECT_TRUE(button.WordWrap());
    EXPECT_FALSE(memo.WordWrap());
}

// Defaults are 5 by 5 with one fixed column and row. Shrinking to 3 columns and 4 rows keeps cell
// (1, 2) but drops (4, 4), which is empty after growing back. Reading outside the grid gives an
// empty string; FixedCols must stay below ColCount, and a RowCount of 2 pulls FixedRows from 3
// down to 1.
TEST(StringGrid, ResizingKeepsCellsAndFixedCountsStayBelowCounts)
{
    TStringGrid grid(nullptr);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.FixedRows(), 1);

    grid.SetCells(1, 2, "x");
    grid.SetCells(4, 4, "gone");
    grid.SetColCount(3);
    grid.SetRowCount(4);
    EXPECT_EQ(grid.Cells(1, 2), "x");
    grid.SetColCount(5);
    EXPECT_EQ(grid.Cells(4, 4), "");
    EXPECT_EQ(grid.Cells(7, 0), "");
    // Writing outside the grid throws, unlike reading.
    EXPECT_THROW(grid.SetCells(5, 0, "y"), EInvalidGridOperation);

    EXPECT_THROW(grid.SetFixedCols(5), EInvalidGridOperation);
    grid.SetFixedRows(3);
    grid.SetRowCount(2);
    EXPECT_EQ(grid.FixedRows(), 1);
}

// Two additions, one panel text and the simple text are four changing calls, and four notices
// arrive.
TEST(StatusBar, PanelsAreCountedAndTheirTextsNotified)
{
    TRecordingObserver observer;
    TStatusBar bar(nullptr);
    bar.SetObserver(&observer);
    bar.Panels().Add().SetText("one");
    bar.Panels().Add();
    bar.SetSimpleText("hint");
    ASSERT_EQ(bar.Panels().Count(), 2);
    EXPECT_EQ(bar.Panels()[0].Text(), "one");
    // Panels()[] checks its index: 2 is one past the end.
    EXPECT_THROW(bar.Panels()[2], EListError);
    EXPECT_EQ(observer.Changes.size(), 4u);
}

// Without a measurer a canvas holds no handle and measures any text as an empty size. While a
// FakeTextMeasurer exists, each canvas acquires one context on creation and releases it on
// destruction.
TEST(Canvas, TakesAContextForItsLifeAndMeasuresNothingWithoutAMeasurer)
{
    {
        TCanvas canvas;
        EXPECT_FALSE(canvas.HandleAllocated());
        EXPECT_EQ(canvas.TextExtent("abc"), TSize{});
    }
    testing_support::FakeTextMeasurer measurer;
    {
        TCanvas canvas;
        canvas.Font().SetSize(8);
        EXPECT_EQ(measurer.Acquired, 1);
        EXPECT_EQ(measurer.Released, 0);
        EXPECT_EQ(canvas.TextExtent("abc"), (TSize{30, 16}));
    }
    EXPECT_EQ(measurer.Released, 1);
}

} // namespace
