/*
 * A menu item as a component: it keeps a caption and a hint, each read and replaced as a whole,
 * and gives "TMenuItem" as its class name.
 */
#pragma once
// Menu items.
#include "platform/Components.h"

class TMenuItem : public TComponent
{
public:
    explicit TMenuItem(TComponent* owner) : TComponent(owner) {}
    AnsiString ClassName() const override { return "TMenuItem"; }

    const AnsiString& Caption() const noexcept { return caption_; }
    void SetCaption(const AnsiString& caption) { caption_ = caption; }
    const AnsiString& Hint() const noexcept { return hint_; }
    void SetHint(const AnsiString& hint) { hint_ = hint; }

private:
    AnsiString caption_;
    AnsiString hint_;
};
