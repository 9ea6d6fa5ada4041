#pragma once
// Labeled edits, panels and radio groups.
#include "platform/Classes.h"
#include "platform/StdCtrls.h"

// The label of a labeled edit: owned by the edit, unnamed, and on the edit's
// parent.
class TBoundLabel : public TCustomLabel
{
public:
    explicit TBoundLabel(TComponent* owner) : TCustomLabel(owner) {}
    AnsiString ClassName() const override { return "TBoundLabel"; }
};

class TLabeledEdit : public TCustomEdit
{
public:
    explicit TLabeledEdit(TComponent* owner);
    AnsiString ClassName() const override { return "TLabeledEdit"; }

    TBoundLabel* EditLabel() const noexcept { return label_; }
    void SetParent(TWinControl* parent) override;

private:
    TBoundLabel* label_;
};

class TPanel : public TWinControl
{
public:
    explicit TPanel(TComponent* owner) : TWinControl(owner) {}
    AnsiString ClassName() const override { return "TPanel"; }
};

// A group box of radio buttons, one per item. Not a TGroupBox.
class TCustomRadioGroup : public TCustomGroupBox
{
public:
    explicit TCustomRadioGroup(TComponent* owner);
    AnsiString ClassName() const override { return "TCustomRadioGroup"; }

    TStrings& Items() noexcept { return items_; }
    const TStrings& Items() const noexcept { return items_; }

private:
    TStringList items_;
};

class TRadioGroup : public TCustomRadioGroup
{
public:
    explicit TRadioGroup(TComponent* owner) : TCustomRadioGroup(owner) {}
    AnsiString ClassName() const override { return "TRadioGroup"; }
};
