#pragma once
// Actions: a caption and a hint that controls and menu items can share.
#include "platform/Components.h"

class TCustomAction : public TComponent
{
public:
    explicit TCustomAction(TComponent* owner) : TComponent(owner) {}
    AnsiString ClassName() const override { return "TCustomAction"; }

    const AnsiString& Caption() const noexcept { return caption_; }
    void SetCaption(const AnsiString& caption) { caption_ = caption; }
    const AnsiString& Hint() const noexcept { return hint_; }
    void SetHint(const AnsiString& hint) { hint_ = hint; }

private:
    AnsiString caption_;
    AnsiString hint_;
};

class TAction : public TCustomAction
{
public:
    explicit TAction(TComponent* owner) : TCustomAction(owner) {}
    AnsiString ClassName() const override { return "TAction"; }
};
