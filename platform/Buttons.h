#pragma once
// Speed buttons: buttons drawn on their parent, with no window of their own.
#include "platform/Controls.h"

class TSpeedButton : public TGraphicControl
{
public:
    explicit TSpeedButton(TComponent* owner) : TGraphicControl(owner) {}
    AnsiString ClassName() const override { return "TSpeedButton"; }
};
