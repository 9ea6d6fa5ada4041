#include "platform/Graphics.h"

namespace
{
ITextMeasurer* installedMeasurer = nullptr;
}

void TFont::SetName(const AnsiString& name)
{
    if (name == name_)
        return;
    name_ = name;
    Changed();
}

void TFont::SetSize(int points)
{
    if (points == size_)
        return;
    size_ = points;
    Changed();
}

void TFont::Assign(const TFont& other)
{
    name_ = other.name_;
    size_ = other.size_;
    Changed();
}

void TFont::Changed()
{
    if (OnChange)
        OnChange();
}

ITextMeasurer* SetTextMeasurer(ITextMeasurer* measurer) noexcept
{
    ITextMeasurer* previous = installedMeasurer;
    installedMeasurer = measurer;
    return previous;
}

TCanvas::TCanvas()
{
    if (installedMeasurer != nullptr)
        context_ = installedMeasurer->AcquireContext();
}

TCanvas::~TCanvas() = default;

TSize TCanvas::TextExtent(const AnsiString& line)
{
    if (!context_)
        return {};
    return context_->TextExtent(line, font_);
}
