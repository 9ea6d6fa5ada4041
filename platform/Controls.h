#pragma once
// Controls: the parent tree, texts, bounds and fonts.
//
// The state of a control lives here; a window backend mirrors it through the
// control's observer. Nothing here needs a window: a window style word, for
// example, can be read and changed before any window exists.
#include "platform/Components.h"
#include "platform/Events.h"
#include "platform/Graphics.h"

#include <cstdint>
#include <vector>

enum TAnchorKind : unsigned
{
    akLeft = 0x1,
    akTop = 0x2,
    akRight = 0x4,
    akBottom = 0x8,
};
// A set of TAnchorKind bits.
using TAnchors = unsigned;

// Only the bottom edge is used: a status bar.
enum TAlign
{
    alNone,
    alBottom,
};

// Limits of a control's outer size; 0 is no limit.
struct TSizeConstraints
{
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;
    friend bool operator==(const TSizeConstraints&, const TSizeConstraints&) = default;
};

// Window style bits that the programs set.
inline constexpr std::uint32_t ES_RIGHT = 0x0002;
inline constexpr std::uint32_t BS_MULTILINE = 0x2000;

class EInvalidOperation : public Exception
{
public:
    using Exception::Exception;
};

class TControl;
class TWinControl;

enum class TControlChange
{
    Text,
    Hint,
    Visible,
    Enabled,
    Bounds,
    Font,
    WordWrap,
    Anchors,
    Parent,
    Style,
    // Lists, panels and cells of the controls that have them.
    Content,
    // The selected item of a list.
    Selection,
    // Read-only state, letter case and other settings of what the user may type.
    Input,
    Constraints,
    // A form's focused control.
    Focus,
};

// Told after every change of a control's state.
class IControlObserver
{
public:
    virtual ~IControlObserver() = default;
    virtual void ControlChanged(TControl& control, TControlChange change) = 0;
    // From the control's destructor: only the control's address may be used.
    virtual void ControlDestroying(TControl& /*control*/) {}
};

class TControl : public TComponent
{
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    AnsiString ClassName() const override { return "TControl"; }

    // The parent tree, apart from ownership: a parent shows its child controls
    // but does not delete them. A control that is made its own ancestor raises
    // EInvalidOperation.
    TWinControl* Parent() const noexcept { return parent_; }
    virtual void SetParent(TWinControl* parent);

    // The control's one text, called Caption on labels, buttons, group boxes,
    // panels and forms, and Text on edits and combo boxes. A class may adjust
    // a text before taking it (edits drop line breaks) and act on a change
    // (edits fire their change event, labels fit their size).
    const AnsiString& Caption() const noexcept { return text_; }
    void SetCaption(const AnsiString& caption) { SetText(caption); }
    const AnsiString& Text() const noexcept { return text_; }
    void SetText(const AnsiString& text);

    const AnsiString& Hint() const noexcept { return hint_; }
    void SetHint(const AnsiString& hint);
    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const noexcept { return enabled_; }
    void SetEnabled(bool enabled);

    // Bounds in the parent's client area. The size is kept within the
    // constraints. Bounds set by the program are the base from which anchors
    // and alignment follow the parent's client size.
    int Left() const noexcept { return left_; }
    int Top() const noexcept { return top_; }
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    void SetBounds(int left, int top, int width, int height);
    void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
    void SetHeight(int height) { SetBounds(left_, top_, width_, height); }

    // The outer size less the frame (borders, title bar), which the window
    // backend sets; without a frame the client size is the size.
    int ClientWidth() const noexcept { return width_ - frameWidth_; }
    int ClientHeight() const noexcept { return height_ - frameHeight_; }
    void SetClientWidth(int width) { SetWidth(width + frameWidth_); }
    void SetClientHeight(int height) { SetHeight(height + frameHeight_); }
    void SetFrameExtent(int width, int height);

    // Changing the font, also through Font(), makes ParentFont false. While
    // ParentFont is true the control takes its parent's font whenever that
    // changes, and at once when it is set true or the control gets a parent.
    TFont& Font() noexcept { return font_; }
    const TFont& Font() const noexcept { return font_; }
    void SetFont(const TFont& font) { font_.Assign(font); }
    bool ParentFont() const noexcept { return parentFont_; }
    void SetParentFont(bool parentFont);

    TAnchors Anchors() const noexcept { return anchors_; }
    void SetAnchors(TAnchors anchors);
    TAlign Align() const noexcept { return align_; }
    void SetAlign(TAlign align);
    const TSizeConstraints& Constraints() const noexcept { return constraints_; }
    void SetConstraints(const TSizeConstraints& constraints);

    IControlObserver* Observer() const noexcept { return observer_; }
    void SetObserver(IControlObserver* observer) noexcept { observer_ = observer; }

    // Clicks of buttons; every call runs inside DispatchEvent.
    TNotifyEvent OnClick;

protected:
    virtual AnsiString AdjustText(const AnsiString& text) const { return text; }
    virtual void TextChanged() {}
    // Follows the parent's client size by the anchors or the alignment.
    void FollowParentSize();

    // Published by the classes that wrap their text (labels, button controls,
    // memos).
    bool WordWrap() const noexcept { return wordWrap_; }
    void SetWordWrap(bool wordWrap);

    void Changed(TControlChange change);
    virtual void FontChanged();
    void FollowParentFont();

private:
    friend class TWinControl;

    // The bounds and the parent's client size when the program last placed
    // the control.
    struct TAnchorBase
    {
        bool Valid = false;
        int Left = 0;
        int Top = 0;
        int Width = 0;
        int Height = 0;
        int ParentWidth = 0;
        int ParentHeight = 0;
    };
    void UpdateAnchorBase();
    void ApplyBounds(int left, int top, int width, int height);

    TWinControl* parent_ = nullptr;
    AnsiString text_;
    AnsiString hint_;
    bool visible_ = true;
    bool enabled_ = true;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    TFont font_;
    bool parentFont_ = true;
    bool followingParent_ = false;
    bool wordWrap_ = false;
    TAnchors anchors_ = akLeft | akTop;
    TAlign align_ = alNone;
    TSizeConstraints constraints_;
    TAnchorBase anchorBase_;
    IControlObserver* observer_ = nullptr;
};

// A control with a window of its own, which can hold child controls and
// take the focus.
class TWinControl : public TControl
{
public:
    explicit TWinControl(TComponent* owner) : TControl(owner) {}
    // Child controls are left without parent, not deleted: their owner does that.
    ~TWinControl() override;

    AnsiString ClassName() const override { return "TWinControl"; }

    void SetParent(TWinControl* parent) override;

    // In the order the children got this parent.
    int ControlCount() const noexcept { return static_cast<int>(controls_.size()); }
    // Index outside 0 to ControlCount()-1 raises EListError.
    TControl* Controls(int index) const;

    // The window style word (GWL_STYLE); the backend applies it to the window.
    std::uint32_t WindowStyle() const noexcept { return style_; }
    void SetWindowStyle(std::uint32_t style);

    // The position among the windowed children of the parent, in the order
    // Tab visits them; new children come last. Set, it moves the control
    // (clamped to the list); -1 without parent.
    int TabOrder() const noexcept;
    void SetTabOrder(int order);
    bool TabStop() const noexcept { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
    // This control and every windowed control below it, depth first, each
    // parent's children in tab order (the control itself not included).
    void GetTabOrderList(std::vector<TWinControl*>& list) const;

    // Visible and enabled, and so are all its parents.
    bool CanFocus() const noexcept;
    bool Focused() const noexcept;
    // Through the form; raises EInvalidOperation when it cannot take the focus.
    void SetFocus();
    // Whether a mouse press gives it the focus: edits, lists and buttons do,
    // group boxes and status bars do not.
    virtual bool TakesFocusOnPress() const noexcept { return false; }

    // When the focus leaves the control for another one of its form.
    TNotifyEvent OnExit;

protected:
    void FontChanged() override;

private:
    friend class TControl;
    friend class TCustomForm;

    void ClientSizeChanged();

    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    std::uint32_t style_ = 0;
    bool tabStop_ = false;
};

// A control drawn on its parent's window.
class TGraphicControl : public TControl
{
public:
    explicit TGraphicControl(TComponent* owner) : TControl(owner) {}
    AnsiString ClassName() const override { return "TGraphicControl"; }
};
