#include "platform/Controls.h"

#include <algorithm>

TControl::TControl(TComponent* owner) : TComponent(owner)
{
    font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl()
{
    font_.OnChange = nullptr;
    if (parent_ != nullptr)
    {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    for (const TControl* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent_)
    {
        if (ancestor == this)
            throw EInvalidOperation("Control '" + Name() + "' cannot have itself as parent");
    }
    if (parent_ != nullptr)
    {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_ != nullptr)
        parent_->controls_.push_back(this);
    Changed(TControlChange::Parent);
    if (parentFont_)
        FollowParentFont();
}

void TControl::SetText(const AnsiString& text)
{
    if (text == text_)
        return;
    text_ = text;
    Changed(TControlChange::Text);
}

void TControl::SetHint(const AnsiString& hint)
{
    if (hint == hint_)
        return;
    hint_ = hint;
    Changed(TControlChange::Hint);
}

void TControl::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    Changed(TControlChange::Visible);
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Changed(TControlChange::Enabled);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed(TControlChange::Bounds);
}

void TControl::SetFrameExtent(int width, int height)
{
    frameWidth_ = width;
    frameHeight_ = height;
}

void TControl::SetParentFont(bool parentFont)
{
    if (parentFont == parentFont_)
        return;
    parentFont_ = parentFont;
    if (parentFont_)
        FollowParentFont();
}

void TControl::SetAnchors(TAnchors anchors)
{
    if (anchors == anchors_)
        return;
    anchors_ = anchors;
    Changed(TControlChange::Anchors);
}

void TControl::SetAlignment(TAlignment alignment)
{
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    Changed(TControlChange::Alignment);
}

void TControl::SetWordWrap(bool wordWrap)
{
    if (wordWrap == wordWrap_)
        return;
    wordWrap_ = wordWrap;
    Changed(TControlChange::WordWrap);
}

void TControl::Changed(TControlChange change)
{
    if (observer_ != nullptr)
        observer_->ControlChanged(*this, change);
}

void TControl::FontChanged()
{
    if (!followingParent_)
        parentFont_ = false;
    Changed(TControlChange::Font);
}

void TControl::FollowParentFont()
{
    if (parent_ == nullptr)
        return;
    struct TFollowing
    {
        bool& flag;
        explicit TFollowing(bool& f) : flag(f) { flag = true; }
        ~TFollowing() { flag = false; }
    } following(followingParent_);
    font_.Assign(parent_->Font());
}

TWinControl::~TWinControl()
{
    while (!controls_.empty())
    {
        TControl* child = controls_.back();
        controls_.pop_back();
        child->parent_ = nullptr;
    }
}

TControl* TWinControl::Controls(int index) const
{
    if (index < 0 || index >= ControlCount())
        RaiseListIndexError(index);
    return controls_[static_cast<std::size_t>(index)];
}

void TWinControl::SetWindowStyle(std::uint32_t style)
{
    if (style == style_)
        return;
    style_ = style;
    Changed(TControlChange::Style);
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    // A copy: a child's observer may reparent controls while we walk.
    const std::vector<TControl*> children = controls_;
    for (TControl* child : children)
    {
        if (child->parent_ == this && child->parentFont_)
            child->FollowParentFont();
    }
}
