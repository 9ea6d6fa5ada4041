#include "platform/ComCtrls.h"

void TStatusPanel::SetText(const AnsiString& text)
{
    if (text == text_)
        return;
    text_ = text;
    panels_.Changed();
}

void TStatusPanel::SetWidth(int width)
{
    if (width == width_)
        return;
    width_ = width;
    panels_.Changed();
}

TStatusPanel& TStatusPanels::operator[](int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return *panels_[static_cast<std::size_t>(index)];
}

TStatusPanel& TStatusPanels::Add()
{
    panels_.push_back(std::unique_ptr<TStatusPanel>(new TStatusPanel(*this)));
    Changed();
    return *panels_.back();
}

void TStatusPanels::Clear()
{
    if (panels_.empty())
        return;
    panels_.clear();
    Changed();
}

void TStatusPanels::Changed()
{
    if (OnChange)
        OnChange();
}

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner)
{
    panels_.OnChange = [this] { Changed(TControlChange::Content); };
}

void TStatusBar::SetSimpleText(const AnsiString& text)
{
    if (text == simpleText_)
        return;
    simpleText_ = text;
    Changed(TControlChange::Content);
}

void TStatusBar::SetSimplePanel(bool simplePanel)
{
    if (simplePanel == simplePanel_)
        return;
    simplePanel_ = simplePanel;
    Changed(TControlChange::Content);
}
