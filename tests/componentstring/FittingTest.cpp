#include "FormFixture.h"
#include "RecordingIni.h"

#include "Localization/Componentstring.h"
#include "support/FakeTextMeasurer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using testing_support::FakeTextMeasurer;

const std::string TenChars = "ABCDEFGHIJ"; // 100 pixels at 8 points

TEST(Fitting, GrowingAddsTheFontSizeAsMarginOnWindowedControlsOnly)
{
    FakeTextMeasurer measurer;
    struct TCase
    {
        const char* Title;
        std::unique_ptr<TControl> Control;
        int ClientWidth;
        int Expected;
    };
    TCase cases[] = {
        {"button", std::make_unique<TButton>(nullptr), 90, 108},
        {"label", std::make_unique<TLabel>(nullptr), 90, 100},
        {"speed button", std::make_unique<TSpeedButton>(nullptr), 90, 100},
        {"group box", std::make_unique<TGroupBox>(nullptr), 90, 108},
        {"never narrower", std::make_unique<TButton>(nullptr), 200, 200},
    };
    for (TCase& c : cases)
    {
        SCOPED_TRACE(c.Title);
        c.Control->SetName("Control");
        c.Control->SetCaption(TenChars);
        c.Control->SetClientWidth(c.ClientWidth);
        c.Control->SetClientHeight(40);
        TransComponent(nullptr, "", c.Control.get(), tfGrowWidth | tfGrowHeight);
        EXPECT_EQ(c.Control->ClientWidth(), c.Expected);
        EXPECT_EQ(c.Control->ClientHeight(), 40);
        EXPECT_EQ(c.Control->Font().Size(), 8);
    }
    EXPECT_EQ(measurer.Acquired, 5);
    EXPECT_EQ(measurer.Released, 5);
}

TEST(Fitting, TextsAreMeasuredLineByLine)
{
    struct TCase
    {
        const char* Title;
        std::string Text;
        bool Panel;
        std::vector<std::string> Lines;
        TSize Expected;
    };
    const std::vector<TCase> cases = {
        {"an empty line between", "A\r\n\r\nBB", false, {"A", "", "BB"}, {20, 48}},
        {"a panel's one line", "A\r\n\r\nBB", true, {"ABB"}, {30, 16}},
        {"a final line break", "A\r\n", false, {"A", ""}, {10, 32}},
        {"a lone LF", "A\nB", false, {"A", "B"}, {10, 32}},
        {"a lone CR stays", "A\rB", false, {"A\rB"}, {30, 16}},
        {"a NUL ends the split",
         std::string("A\nB\0C\nD", 7),
         false,
         {"A", std::string("B\0C\nD", 5)},
         {50, 32}},
        {"a NUL in the first line",
         std::string("B\0\nD", 4),
         false,
         {std::string("B\0\nD", 4)},
         {40, 16}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Title);
        FakeTextMeasurer measurer;
        std::unique_ptr<TControl> control;
        if (c.Panel)
            control = std::make_unique<TPanel>(nullptr);
        else
            control = std::make_unique<TLabel>(nullptr);
        EXPECT_EQ(TextExtent(c.Text, control.get()), c.Expected);
        EXPECT_EQ(measurer.Lines, c.Lines);
        EXPECT_EQ(measurer.Acquired, 1);
        EXPECT_EQ(measurer.Released, 1);
    }
}

TEST(Fitting, NoContextIsTakenWithoutAGrowOrShrinkBit)
{
    FakeTextMeasurer measurer;
    TLabel label(nullptr);
    label.SetCaption("A");
    EXPECT_EQ(TextExtent("", &label), TSize{});
    label.Font().SetSize(0);
    EXPECT_EQ(TextExtent("A", &label), TSize{});
    label.Font().SetSize(8);
    label.SetCaption("");
    TransComponent(nullptr, "", &label, tfGrowWidth | tfShrinkWidth);
    EXPECT_EQ(measurer.Acquired, 0);

    for (TransFlag flags : {tfRead, tfWrite, tfRead | tfWrite | tfMultiLine | tfNoWordWrap})
    {
        SCOPED_TRACE(flags);
        TFormMainFixture form;
        TRecordingIni ini;
        TransComponentTree(&ini, "TFormMain", &form, flags);
        for (int i = 0; i < form.ComponentCount(); ++i)
        {
            if (auto* control = dynamic_cast<TControl*>(form.Components(i)))
            {
                SCOPED_TRACE(control->Name());
                EXPECT_EQ(control->Font().Size(), 8);
                EXPECT_TRUE(control->ParentFont());
                EXPECT_EQ(control->Width(), 0);
                EXPECT_EQ(control->Height(), 0);
            }
        }
    }
    EXPECT_EQ(measurer.Acquired, 0);
}

TEST(Fitting, ShrinkingLowersTheFontButNotTheChildren)
{
    FakeTextMeasurer measurer;
    TPanel panel(nullptr);
    panel.SetCaption(TenChars);
    panel.SetClientWidth(60); // 10 * (3 + 2) + 8 = 58 fits, at 4 points 68 does not
    auto* label = new TLabel(&panel);
    auto* edit = new TEdit(&panel);
    label->SetParent(&panel);
    edit->SetParent(&panel);

    TransComponent(nullptr, "", &panel, tfShrinkWidth);

    EXPECT_EQ(panel.Font().Size(), 3);
    EXPECT_EQ(panel.ClientWidth(), 60);
    // Only classes with a fitting step stop following the panel's font.
    EXPECT_FALSE(label->ParentFont());
    EXPECT_EQ(label->Font().Size(), 8);
    EXPECT_TRUE(edit->ParentFont());
    EXPECT_EQ(edit->Font().Size(), 3);
    EXPECT_EQ(measurer.Sizes, (std::vector<int>{8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(measurer.Acquired, measurer.Released);
    label->SetParent(nullptr);
    edit->SetParent(nullptr);
}

TEST(Fitting, ShrinkingHeightStopsAtOnePoint)
{
    struct TCase
    {
        const char* Title;
        int Size;
        int ClientHeight;
        int Expected;
        std::size_t Measured;
    };
    const std::vector<TCase> cases = {
        {"fits at 2", 8, 5, 2, 7},
        {"2 goes to 1", 2, 0, 1, 1},
        {"1 is not touched", 1, 0, 1, 0},
        {"fits at once", 8, 16, 8, 1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Title);
        FakeTextMeasurer measurer;
        TLabel label(nullptr);
        label.SetCaption("A");
        label.Font().SetSize(c.Size);
        label.SetClientHeight(c.ClientHeight);
        TransComponent(nullptr, "", &label, tfShrinkHeight);
        EXPECT_EQ(label.Font().Size(), c.Expected);
        EXPECT_EQ(measurer.Lines.size(), c.Measured);
    }
}

TEST(Fitting, WidthIsShrunkAgainstTheGrownWidth)
{
    FakeTextMeasurer measurer;
    TButton button(nullptr);
    button.SetCaption(TenChars);
    button.SetClientWidth(50);
    TransComponent(nullptr, "", &button, tfGrowWidth | tfShrinkWidth);
    EXPECT_EQ(button.ClientWidth(), 108);
    EXPECT_EQ(button.Font().Size(), 8);
    EXPECT_EQ(measurer.Lines.size(), 2u);
}

// A control whose font will not go below 6 points, as a backend might.
class TFontFloor : public IControlObserver
{
public:
    void ControlChanged(TControl& control, TControlChange change) override
    {
        if (change == TControlChange::Font && control.Font().Size() < 6 && ++refusals_ < 100)
            control.Font().SetSize(6);
    }

private:
    int refusals_ = 0;
};

TEST(Fitting, ShrinkingStopsWhenTheFontDoesNotGetSmaller)
{
    FakeTextMeasurer measurer;
    TLabel label(nullptr);
    TFontFloor floor;
    label.SetObserver(&floor);
    label.SetCaption(TenChars);
    TransComponent(nullptr, "", &label, tfShrinkWidth);
    EXPECT_EQ(label.Font().Size(), 6);
    EXPECT_EQ(measurer.Sizes, (std::vector<int>{8, 7, 6}));
    label.SetObserver(nullptr);
}

TEST(Fitting, WordWrapBitsAndTheirEffectOnShrinking)
{
    struct TCase
    {
        const char* Title;
        bool Before;
        TransFlag Flags;
        bool After;
    };
    const std::vector<TCase> cases = {
        {"on", false, tfWordWrap, true},
        {"off", true, tfNoWordWrap, false},
        {"both keep off", false, tfWordWrap | tfNoWordWrap, false},
        {"both keep on", true, tfWordWrap | tfNoWordWrap, true},
        {"neither", true, 0, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Title);
        FakeTextMeasurer measurer;
        TLabel label(nullptr);
        TButton button(nullptr);
        label.SetWordWrap(c.Before);
        button.SetWordWrap(c.Before);
        for (TControl* control : {static_cast<TControl*>(&label), static_cast<TControl*>(&button)})
        {
            control->SetCaption(TenChars);
            control->SetClientWidth(50);
            TransComponent(nullptr, "", control, c.Flags | tfGrowHeight | tfShrinkWidth);
            // A wrapping control grows but keeps its font.
            EXPECT_EQ(control->ClientHeight(), 16);
            EXPECT_EQ(control->Font().Size() == 8, c.After);
        }
        EXPECT_EQ(label.WordWrap(), c.After);
        EXPECT_EQ(button.WordWrap(), c.After);
    }
}

TEST(Fitting, OwnFontWinsOverParentFont)
{
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    TransComponent(nullptr, "", label, tfOwnFont | tfParentFont);
    EXPECT_FALSE(label->ParentFont());
    TransComponent(nullptr, "", label, tfParentFont);
    EXPECT_TRUE(label->ParentFont());
}

} // namespace
