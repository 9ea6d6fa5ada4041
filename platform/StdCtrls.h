#pragma once
// The standard controls: labels, edits, memos, buttons, combo and list boxes,
// group boxes and static texts.
//
// The User* operations are the entries of gestures: the window backend (or a
// test driving the model) calls them with what the user did, and they fire the
// events a user's action fires. Changes made by the program go through the
// plain setters.
#include "platform/Classes.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"

#include <optional>

enum TEditCharCase
{
    ecNormal,
    ecUpperCase,
    ecLowerCase,
};

// The text with every letter that has a simple counterpart in the other case
// (ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic, full-width Latin) put
// into the case; other characters, and letters whose counterpart the code
// page lacks, stay as they are. Character by character, so a CP932 trail byte
// is never taken for a letter.
AnsiString ApplyCharCase(const AnsiString& text, TEditCharCase charCase);

// Without CR and LF bytes, which are never part of a double-byte character.
AnsiString WithoutLineBreaks(const AnsiString& text);

// A label sizes itself to its text while AutoSize is set and a text measurer
// is installed; without one it keeps its bounds. Off by default, so that a
// label keeps the size it is given.
class TCustomLabel : public TGraphicControl
{
public:
    explicit TCustomLabel(TComponent* owner) : TGraphicControl(owner) {}
    AnsiString ClassName() const override { return "TCustomLabel"; }
    using TControl::SetWordWrap;
    using TControl::WordWrap;

    bool AutoSize() const noexcept { return autoSize_; }
    void SetAutoSize(bool autoSize);
    // Width and height of the text's lines (an empty text measures as one
    // blank); a label anchored to the right and not the left keeps its right
    // edge. A wrapping label keeps its bounds.
    void AdjustBounds();
    // The size AdjustBounds gives it; its own size without a text measurer.
    TSize TextSize() const;

protected:
    void TextChanged() override { AdjustBounds(); }
    void FontChanged() override;

private:
    // Without a text measurer, none.
    std::optional<TSize> MeasureText() const;

    bool autoSize_ = false;
};

class TLabel : public TCustomLabel
{
public:
    explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
    AnsiString ClassName() const override { return "TLabel"; }
};

// A one-line edit: line breaks never reach its text. A text set by the
// program fires the change event as a typed one does.
class TCustomEdit : public TWinControl
{
public:
    explicit TCustomEdit(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }
    AnsiString ClassName() const override { return "TCustomEdit"; }

    bool ReadOnly() const noexcept { return readOnly_; }
    void SetReadOnly(bool readOnly);
    // Applies to what the user types, not to texts set by the program.
    TEditCharCase CharCase() const noexcept { return charCase_; }
    void SetCharCase(TEditCharCase charCase);

    // The whole text after the user typed or pasted into the edit. False when
    // refused (read-only).
    bool UserEdit(const AnsiString& text);

    bool TakesFocusOnPress() const noexcept override { return true; }

    TNotifyEvent OnChange;

protected:
    AnsiString AdjustText(const AnsiString& text) const override { return WithoutLineBreaks(text); }
    void TextChanged() override { DispatchEvent(OnChange, this); }

private:
    bool readOnly_ = false;
    TEditCharCase charCase_ = ecNormal;
};

class TEdit : public TCustomEdit
{
public:
    explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
    AnsiString ClassName() const override { return "TEdit"; }
};

enum TScrollStyle
{
    ssNone,
    ssHorizontal,
    ssVertical,
    ssBoth,
};

// A memo wraps its lines unless told otherwise, and keeps line breaks.
class TCustomMemo : public TCustomEdit
{
public:
    explicit TCustomMemo(TComponent* owner) : TCustomEdit(owner) { SetWordWrap(true); }
    AnsiString ClassName() const override { return "TCustomMemo"; }
    using TControl::SetWordWrap;
    using TControl::WordWrap;

    TScrollStyle ScrollBars() const noexcept { return scrollBars_; }
    void SetScrollBars(TScrollStyle scrollBars);

protected:
    AnsiString AdjustText(const AnsiString& text) const override { return text; }

private:
    TScrollStyle scrollBars_ = ssNone;
};

class TMemo : public TCustomMemo
{
public:
    explicit TMemo(TComponent* owner) : TCustomMemo(owner) {}
    AnsiString ClassName() const override { return "TMemo"; }
};

class TButtonControl : public TWinControl
{
public:
    explicit TButtonControl(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }
    AnsiString ClassName() const override { return "TButtonControl"; }
    using TControl::SetWordWrap;
    using TControl::WordWrap;

    // Fires the click event, as a click of the user does.
    virtual void Click() { DispatchEvent(OnClick, this); }

    bool TakesFocusOnPress() const noexcept override { return true; }
};

class TButton : public TButtonControl
{
public:
    explicit TButton(TComponent* owner) : TButtonControl(owner) {}
    AnsiString ClassName() const override { return "TButton"; }
};

class TCheckBox : public TButtonControl
{
public:
    explicit TCheckBox(TComponent* owner) : TButtonControl(owner) {}
    AnsiString ClassName() const override { return "TCheckBox"; }
};

class TRadioButton : public TButtonControl
{
public:
    explicit TRadioButton(TComponent* owner) : TButtonControl(owner) {}
    AnsiString ClassName() const override { return "TRadioButton"; }
};

class TCustomCombo : public TWinControl
{
public:
    explicit TCustomCombo(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }
    AnsiString ClassName() const override { return "TCustomCombo"; }
    bool TakesFocusOnPress() const noexcept override { return true; }
};

enum TComboBoxStyle
{
    // An edit with a list to choose from.
    csDropDown,
    // A list only: the text is always one of the items, or empty.
    csDropDownList,
    // A list only, whose items the program draws at a fixed height.
    csOwnerDrawFixed,
};

// A choice from the list or typing by the user fires the change event;
// ItemIndex and Text set by the program do not. Items changed by the program
// fire it in an editable box, as a change of what it holds (its text stays),
// and not in a list-only box, which would report its fill before anything is
// selected. An editable box drops line breaks from every text; a list-only
// box takes only texts of its items.
class TCustomComboBox : public TCustomCombo
{
public:
    explicit TCustomComboBox(TComponent* owner);
    AnsiString ClassName() const override { return "TCustomComboBox"; }

    TComboBoxStyle Style() const noexcept { return style_; }
    void SetStyle(TComboBoxStyle style);
    bool Editable() const noexcept { return style_ == csDropDown; }
    int ItemHeight() const noexcept { return itemHeight_; }
    void SetItemHeight(int height) { itemHeight_ = height; }

    TStrings& Items() noexcept { return items_; }
    const TStrings& Items() const noexcept { return items_; }
    // -1 for no selection; an index outside the items clears the selection.
    // The text becomes the item's (empty for none). An editable box selects
    // the first item equal to its text.
    int ItemIndex() const noexcept { return itemIndex_; }
    void SetItemIndex(int index);

    // Applies to what the user types.
    TEditCharCase CharCase() const noexcept { return charCase_; }
    void SetCharCase(TEditCharCase charCase);
    // Opens the list while the user types.
    bool AutoDropDown() const noexcept { return autoDropDown_; }
    void SetAutoDropDown(bool autoDropDown);

    // The user chose item index from the list; an index outside the items is
    // ignored.
    void UserSelect(int index);
    // The whole text after the user typed or pasted into an editable box.
    // False when refused (a list-only box).
    bool UserEdit(const AnsiString& text);

    TNotifyEvent OnChange;

protected:
    AnsiString AdjustText(const AnsiString& text) const override;
    void TextChanged() override;

private:
    void ItemsChanged();
    void ShowItem(int index);

    TStringList items_;
    TComboBoxStyle style_ = csDropDown;
    int itemHeight_ = 13;
    int itemIndex_ = -1;
    TEditCharCase charCase_ = ecNormal;
    bool autoDropDown_ = false;
    bool showingItem_ = false;
};

class TComboBox : public TCustomComboBox
{
public:
    explicit TComboBox(TComponent* owner) : TCustomComboBox(owner) {}
    AnsiString ClassName() const override { return "TComboBox"; }
};

class TCustomListBox : public TWinControl
{
public:
    explicit TCustomListBox(TComponent* owner) : TWinControl(owner) { SetTabStop(true); }
    AnsiString ClassName() const override { return "TCustomListBox"; }
    bool TakesFocusOnPress() const noexcept override { return true; }
};

class TListBox : public TCustomListBox
{
public:
    explicit TListBox(TComponent* owner) : TCustomListBox(owner) {}
    AnsiString ClassName() const override { return "TListBox"; }
};

class TCustomGroupBox : public TWinControl
{
public:
    explicit TCustomGroupBox(TComponent* owner) : TWinControl(owner) {}
    AnsiString ClassName() const override { return "TCustomGroupBox"; }
};

class TGroupBox : public TCustomGroupBox
{
public:
    explicit TGroupBox(TComponent* owner) : TCustomGroupBox(owner) {}
    AnsiString ClassName() const override { return "TGroupBox"; }
};

class TStaticText : public TWinControl
{
public:
    explicit TStaticText(TComponent* owner) : TWinControl(owner) {}
    AnsiString ClassName() const override { return "TStaticText"; }
};
