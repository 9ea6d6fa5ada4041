#pragma once
// Status bars, page controls and their tab sheets.
#include "platform/Controls.h"

#include <functional>
#include <memory>
#include <vector>

class TStatusPanels;

class TStatusPanel
{
public:
    const AnsiString& Text() const noexcept { return text_; }
    void SetText(const AnsiString& text);
    int Width() const noexcept { return width_; }
    void SetWidth(int width);

private:
    friend class TStatusPanels;
    explicit TStatusPanel(TStatusPanels& panels) : panels_(panels) {}

    TStatusPanels& panels_;
    AnsiString text_;
    int width_ = 50;
};

class TStatusPanels
{
public:
    TStatusPanels() = default;
    TStatusPanels(const TStatusPanels&) = delete;
    TStatusPanels& operator=(const TStatusPanels&) = delete;

    int Count() const noexcept { return static_cast<int>(panels_.size()); }
    // Index outside 0 to Count()-1 raises EListError.
    TStatusPanel& operator[](int index) const;
    TStatusPanel& Add();
    void Clear();

    // Called after every change of the list or of a panel.
    std::function<void()> OnChange;

private:
    friend class TStatusPanel;
    void Changed();

    std::vector<std::unique_ptr<TStatusPanel>> panels_;
};

class TStatusBar : public TWinControl
{
public:
    explicit TStatusBar(TComponent* owner);
    AnsiString ClassName() const override { return "TStatusBar"; }

    // Shows the application's hint: as the simple text while SimplePanel is
    // set or there are no panels, else in the first panel.
    bool AutoHint() const noexcept { return autoHint_; }
    void SetAutoHint(bool autoHint) { autoHint_ = autoHint; }

    // The one text shown while SimplePanel is true.
    const AnsiString& SimpleText() const noexcept { return simpleText_; }
    void SetSimpleText(const AnsiString& text);
    bool SimplePanel() const noexcept { return simplePanel_; }
    void SetSimplePanel(bool simplePanel);

    TStatusPanels& Panels() noexcept { return panels_; }
    const TStatusPanels& Panels() const noexcept { return panels_; }

private:
    AnsiString simpleText_;
    bool simplePanel_ = false;
    bool autoHint_ = false;
    TStatusPanels panels_;
};

class TTabSheet : public TWinControl
{
public:
    explicit TTabSheet(TComponent* owner) : TWinControl(owner) {}
    AnsiString ClassName() const override { return "TTabSheet"; }
};

// Shows one of its tab sheets, which are its child controls.
class TPageControl : public TWinControl
{
public:
    explicit TPageControl(TComponent* owner) : TWinControl(owner) {}
    AnsiString ClassName() const override { return "TPageControl"; }
};
