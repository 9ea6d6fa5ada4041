#pragma once
// Forms: top-level windows that own the components placed on them.
#include "platform/Controls.h"

// A form keeps its own font; the controls on it follow it.
class TCustomForm : public TWinControl
{
public:
    explicit TCustomForm(TComponent* owner) : TWinControl(owner) { SetParentFont(false); }
    AnsiString ClassName() const override { return "TCustomForm"; }
};

class TForm : public TCustomForm
{
public:
    explicit TForm(TComponent* owner) : TCustomForm(owner) {}
    AnsiString ClassName() const override { return "TForm"; }
};
