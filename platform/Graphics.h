#pragma once
// Fonts, sizes and text measuring of our class library.
//
// Measuring needs a device context of the window system, which only the
// window backend can give. It installs an ITextMeasurer; without one nothing
// can be measured and every extent is 0 by 0.
#include "platform/CodePage.h"

#include <functional>
#include <memory>

struct TSize
{
    int cx = 0;
    int cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

class TFont
{
public:
    TFont() = default;
    // A font belongs to its control or canvas; copy it with Assign.
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    const AnsiString& Name() const noexcept { return name_; }
    void SetName(const AnsiString& name);
    // In points.
    int Size() const noexcept { return size_; }
    void SetSize(int points);

    // Takes name and size from other; always counts as a change.
    void Assign(const TFont& other);

    // Called after every change.
    std::function<void()> OnChange;

private:
    void Changed();

    AnsiString name_ = "Tahoma";
    int size_ = 8;
};

// A device context held for one or more measurements. Destroying it releases
// the context, so a context can never be left behind.
class IDeviceContext
{
public:
    virtual ~IDeviceContext() = default;
    // The extent of one line of text in the font.
    virtual TSize TextExtent(const AnsiString& line, const TFont& font) = 0;
};

class ITextMeasurer
{
public:
    virtual ~ITextMeasurer() = default;
    // A context of the application window; null when none can be had.
    virtual std::unique_ptr<IDeviceContext> AcquireContext() = 0;
};

// The measurer in use (null: none). Returns the previous one; the caller keeps
// ownership and uninstalls it before destroying it.
ITextMeasurer* SetTextMeasurer(ITextMeasurer* measurer) noexcept;

// A canvas on a context of the application window, taken when the canvas is
// created and released when it is destroyed.
class TCanvas
{
public:
    TCanvas();
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    bool HandleAllocated() const noexcept { return context_ != nullptr; }
    TFont& Font() noexcept { return font_; }

    // One line in the canvas's font; 0 by 0 without a context.
    TSize TextExtent(const AnsiString& line);

private:
    std::unique_ptr<IDeviceContext> context_;
    TFont font_;
};
