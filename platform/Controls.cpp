#include "platform/Controls.h"

#include "platform/Forms.h"
#include "platform/ResString.h"

#include <algorithm>

TControl::TControl(TComponent* owner) : TComponent(owner)
{
    font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl()
{
    if (observer_ != nullptr)
        observer_->ControlDestroying(*this);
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
    UpdateAnchorBase();
    Changed(TControlChange::Parent);
    if (parentFont_)
        FollowParentFont();
    if (align_ != alNone)
        FollowParentSize();
}

void TControl::SetText(const AnsiString& text)
{
    AnsiString adjusted = AdjustText(text);
    if (adjusted == text_)
        return;
    text_ = std::move(adjusted);
    Changed(TControlChange::Text);
    TextChanged();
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
    ApplyBounds(left, top, width, height);
    UpdateAnchorBase();
    if (align_ != alNone)
        FollowParentSize();
}

void TControl::ApplyBounds(int left, int top, int width, int height)
{
    if (constraints_.MaxWidth > 0 && width > constraints_.MaxWidth)
        width = constraints_.MaxWidth;
    else if (constraints_.MinWidth > 0 && width < constraints_.MinWidth)
        width = constraints_.MinWidth;
    if (constraints_.MaxHeight > 0 && height > constraints_.MaxHeight)
        height = constraints_.MaxHeight;
    else if (constraints_.MinHeight > 0 && height < constraints_.MinHeight)
        height = constraints_.MinHeight;
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed(TControlChange::Bounds);
    if (resized)
    {
        if (auto* windowed = dynamic_cast<TWinControl*>(this))
            windowed->ClientSizeChanged();
    }
}

void TControl::UpdateAnchorBase()
{
    if (parent_ == nullptr)
    {
        anchorBase_ = {};
        return;
    }
    anchorBase_ = {true,    left_, top_, width_, height_, parent_->ClientWidth(),
                   parent_->ClientHeight()};
}

void TControl::FollowParentSize()
{
    if (parent_ == nullptr)
        return;
    const int parentWidth = parent_->ClientWidth();
    const int parentHeight = parent_->ClientHeight();
    if (align_ == alBottom)
    {
        ApplyBounds(0, parentHeight - height_, parentWidth, height_);
        return;
    }
    if (!anchorBase_.Valid)
        return;
    // An edge anchored on both sides stretches; anchored on the far side
    // only, it moves; anchored on neither, it keeps its relative place.
    auto follow = [](bool nearSide, bool farSide, int position, int size, int delta,
                     int& outPosition, int& outSize)
    {
        outPosition = position;
        outSize = size;
        if (farSide && nearSide)
            outSize = size + delta;
        else if (farSide)
            outPosition = position + delta;
        else if (!nearSide)
            outPosition = position + delta / 2;
    };
    int left = 0;
    int width = 0;
    int top = 0;
    int height = 0;
    follow((anchors_ & akLeft) != 0, (anchors_ & akRight) != 0, anchorBase_.Left,
           anchorBase_.Width, parentWidth - anchorBase_.ParentWidth, left, width);
    follow((anchors_ & akTop) != 0, (anchors_ & akBottom) != 0, anchorBase_.Top,
           anchorBase_.Height, parentHeight - anchorBase_.ParentHeight, top, height);
    ApplyBounds(left, top, width, height);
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
    UpdateAnchorBase();
    Changed(TControlChange::Anchors);
}

void TControl::SetAlign(TAlign align)
{
    if (align == align_)
        return;
    align_ = align;
    UpdateAnchorBase();
    FollowParentSize();
}

void TControl::SetConstraints(const TSizeConstraints& constraints)
{
    if (constraints == constraints_)
        return;
    constraints_ = constraints;
    Changed(TControlChange::Constraints);
    SetBounds(left_, top_, width_, height_);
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
    if (TCustomForm* form = GetParentForm(this); form != nullptr && form != this)
        form->ControlRemoved(this);
    if (TWinControl* parent = Parent())
    {
        auto& tabList = parent->tabList_;
        tabList.erase(std::remove(tabList.begin(), tabList.end(), this), tabList.end());
    }
    tabList_.clear();
    while (!controls_.empty())
    {
        TControl* child = controls_.back();
        controls_.pop_back();
        child->parent_ = nullptr;
    }
}

void TWinControl::SetParent(TWinControl* parent)
{
    TWinControl* previous = Parent();
    if (parent == previous)
        return;
    if (TCustomForm* form = GetParentForm(this); form != nullptr && form != this)
        form->ControlRemoved(this);
    TControl::SetParent(parent);
    if (previous != nullptr)
    {
        auto& tabList = previous->tabList_;
        tabList.erase(std::remove(tabList.begin(), tabList.end(), this), tabList.end());
    }
    if (parent != nullptr)
        parent->tabList_.push_back(this);
}

int TWinControl::TabOrder() const noexcept
{
    const TWinControl* parent = Parent();
    if (parent == nullptr)
        return -1;
    const auto& tabList = parent->tabList_;
    return static_cast<int>(std::find(tabList.begin(), tabList.end(), this) - tabList.begin());
}

void TWinControl::SetTabOrder(int order)
{
    TWinControl* parent = Parent();
    if (parent == nullptr)
        return;
    auto& tabList = parent->tabList_;
    tabList.erase(std::remove(tabList.begin(), tabList.end(), this), tabList.end());
    const int clamped = std::clamp(order, 0, static_cast<int>(tabList.size()));
    tabList.insert(tabList.begin() + clamped, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    for (TWinControl* child : tabList_)
    {
        list.push_back(child);
        child->GetTabOrderList(list);
    }
}

bool TWinControl::CanFocus() const noexcept
{
    for (const TControl* control = this; control != nullptr; control = control->Parent())
    {
        if (!control->Visible() || !control->Enabled())
            return false;
    }
    return true;
}

bool TWinControl::Focused() const noexcept
{
    const TCustomForm* form = GetParentForm(const_cast<TWinControl*>(this));
    return form != nullptr && form->ActiveControl() == this;
}

void TWinControl::SetFocus()
{
    TCustomForm* form = GetParentForm(this);
    if (form == nullptr || !CanFocus())
        throw EInvalidOperation(LoadResString(&Consts::SCannotFocus));
    form->SetFocusedControl(this);
}

void TWinControl::ClientSizeChanged()
{
    // A copy: a child's observer may reparent controls while we walk.
    const std::vector<TControl*> children = controls_;
    for (TControl* child : children)
    {
        if (child->parent_ == this)
            child->FollowParentSize();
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
