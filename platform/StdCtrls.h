#pragma once
// The standard controls: labels, edits, memos, buttons, combo and list boxes,
// group boxes and static texts.
#include "platform/Controls.h"

class TCustomLabel : public TGraphicControl
{
public:
    explicit TCustomLabel(TComponent* owner) : TGraphicControl(owner) {}
    AnsiString ClassName() const override { return "TCustomLabel"; }
    using TControl::SetWordWrap;
    using TControl::WordWrap;
};

class TLabel : public TCustomLabel
{
public:
    explicit TLabel(TComponent* owner) : TCustomLabel(owner) {}
    AnsiString ClassName() const override { return "TLabel"; }
};

class TCustomEdit : public TWinControl
{
public:
    explicit TCustomEdit(TComponent* owner) : TWinControl(owner) {}
    AnsiString ClassName() const override { return "TCustomEdit"; }
};

class TEdit : public TCustomEdit
{
public:
    explicit TEdit(TComponent* owner) : TCustomEdit(owner) {}
    AnsiString ClassName() const override { return "TEdit"; }
};

// A memo wraps its lines unless told otherwise.
class TCustomMemo : public TCustomEdit
{
public:
    explicit TCustomMemo(TComponent* owner) : TCustomEdit(owner) { SetWordWrap(true); }
    AnsiString ClassName() const override { return "TCustomMemo"; }
    using TControl::SetWordWrap;
    using TControl::WordWrap;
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
    explicit TButtonControl(TComponent* owner) : TWinControl(owner) {}
    AnsiString ClassName() const override { return "TButtonControl"; }
    using TControl::SetWordWrap;
    using TControl::WordWrap;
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
    explicit TCustomCombo(TComponent* owner) : TWinControl(owner) {}
    AnsiString ClassName() const override { return "TCustomCombo"; }
};

class TCustomComboBox : public TCustomCombo
{
public:
    explicit TCustomComboBox(TComponent* owner) : TCustomCombo(owner) {}
    AnsiString ClassName() const override { return "TCustomComboBox"; }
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
    explicit TCustomListBox(TComponent* owner) : TWinControl(owner) {}
    AnsiString ClassName() const override { return "TCustomListBox"; }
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
