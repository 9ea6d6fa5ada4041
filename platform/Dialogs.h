#pragma once
// Common dialogs: components of a form, but no controls.
#include "platform/Components.h"

class TOpenDialog : public TComponent
{
public:
    explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}
    AnsiString ClassName() const override { return "TOpenDialog"; }
};
