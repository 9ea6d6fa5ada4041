#pragma once
// The widgets of one form and their two-way link with the model. Internal to
// the Qt backend.
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/qt/QtLayout.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QValidator>
#include <QWidget>

class QComboBox;
class QMimeData;
class QMouseEvent;

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TQtWindowSystem;
class TQtFormMirror;

// The top-level window of a form: a plain widget, never a dialog.
class TQtFormWidget : public QWidget
{
public:
    explicit TQtFormWidget(TQtFormMirror& mirror) : mirror_(mirror) {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Tab and Shift+Tab, and Qt's own moves when a focused widget goes.
    bool focusNextPrevChild(bool next) override;

private:
    TQtFormMirror& mirror_;
};

// Takes only what the code page can hold, without line breaks, in the letter
// case of the model's control.
class TQtInputValidator : public QValidator
{
public:
    TQtInputValidator(QObject* parent, TEditCharCase charCase)
        : QValidator(parent), charCase_(charCase)
    {
    }
    void SetCharCase(TEditCharCase charCase) { charCase_ = charCase; }
    State validate(QString& input, int& pos) const override;

private:
    TEditCharCase charCase_;
};

class TQtFormMirror : public QObject, public IControlObserver
{
public:
    TQtFormMirror(TQtWindowSystem& system, TCustomForm& form);
    // Unhooks every control still alive and deletes the widgets.
    ~TQtFormMirror() override;

    QWidget* WidgetOf(const TControl* control) const;
    QWidget* Window() const { return window_; }
    // Shows the window with the model's state.
    void Show();

    void ControlChanged(TControl& control, TControlChange change) override;
    void ControlDestroying(TControl& control) override;

    // Presses, focus changes and the mouse entering or leaving a control.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Gestures on the window.
    void Closing();
    void Resized(const QSize& clientSize);
    // The form takes files, and the data holds some.
    bool TakesDrop(const QMimeData* data) const noexcept;
    void Dropped(const std::vector<std::string>& fsPaths);
    void TabPressed(bool next);

private:
    void Build(TWinControl& parent, QWidget* parentWidget);
    QWidget* MakeWidget(TControl& control, QWidget* parentWidget);
    void Link(TControl& control, QWidget* widget);
    void ApplyAll(TControl& control, QWidget* widget);
    void Apply(TControl& control, QWidget* widget, TControlChange change);
    void ApplyText(TControl& control, QWidget* widget);
    // A caption narrower than its text (the window had to fit the screen)
    // shows its start and "…"; its tool tip then shows it whole.
    void ApplyCaption(TControl& control, QWidget* widget);
    bool Shortened(TControl& control, QWidget* widget) const;
    void ApplyGeometry(TControl& control, QWidget* widget);
    void ApplyItems(TCustomComboBox& box, QWidget* widget);
    // The completer searches a list in its order by halves.
    static void SortCompletion(QComboBox& combo);
    // The list that opens as one types shows the box's font, as the box's
    // drop-down does.
    static void ListTakesTheBoxsFont(QComboBox& combo);
    void ApplyInput(TControl& control, QWidget* widget);
    void ApplyHint(const TControl& control, QWidget* widget);
    // Stops every link with the model but that of dying.
    void Unhook(const TControl* dying);
    // The controls' bounds when the window is built are its design. The
    // layout gives every control the room it needs now (its text, its font)
    // on the design's anchors: growing, a control keeps the edge it is
    // anchored to and pushes its neighbours on that row away; the window and
    // its least width take what that needs (see QtLayout.h).
    struct TDesign
    {
        int Left = 0;
        int Top = 0;
        int Width = 0;
        int Height = 0;
    };
    struct TPlan
    {
        std::vector<TControl*> Controls;
        std::vector<TLayoutItem> Items;
    };
    // fitTheScreen: the window went onto another screen; a window wider
    // than the room there narrows to fit.
    void LayOut(bool fitTheScreen = false);
    // The layout follows the window from screen to screen.
    void WatchTheScreen();
    // The client width that the window's screen leaves beside the frame.
    int ScreenClientWidth(int frame) const;
    // What a caption that needs need may take; one that is cut is noted.
    int CaptionCap(const TControl& control, int need);
    // The children's plan (those of inner containers first) and the room
    // the container needs for them.
    TLayoutRoom Plan(TWinControl& container, int designWidth,
                     std::map<const TWinControl*, TPlan>& plans);
    // The item's Grown, LeastWidth and Height; captions take captionCap_ at
    // most.
    void Measure(TControl& control, QWidget* widget, const TDesign& design,
                 std::map<const TWinControl*, TPlan>& plans, TLayoutItem& item);
    // A list-only box that shows its longest item whole.
    static int ListWidth(const QComboBox& combo);
    void Place(TWinControl& container, int width, const std::map<const TWinControl*, TPlan>& plans);
    bool ChangesLayout(TControl& control, TControlChange change);
    // The box whose open list (its drop-down or its completion list) that is.
    QComboBox* BoxOfList(const QWidget* list) const;
    // A press outside an open list of this form's boxes closes the list and
    // goes on to the control under the mouse; true when it did.
    bool PressedOutsideAList(QObject* watched, const QMouseEvent& press);
    // The nearest control of this form at or above the object, within the
    // form's window.
    TControl* ControlAt(QObject* object) const;
    // What the user typed, to the model.
    void UserTyped(TCustomEdit& edit, const QString& typed);
    void UserTyped(TCustomComboBox& box, const QString& typed);
    template <class TEnter> void EnterTyped(TControl& control, const QString& typed, TEnter enter);
    // After a gesture: the widget shows the model's text again if they differ.
    void Resync(TControl* control);

    // The gesture that moves the model's focus, for Qt's focus reason. The
    // gesture's handlers may delete the mirror.
    class TFocusReasonScope
    {
    public:
        TFocusReasonScope(TQtFormMirror* mirror, Qt::FocusReason gesture)
            : mirror_(mirror), previous_(mirror->focusReason_)
        {
            mirror->focusReason_ = gesture;
        }
        ~TFocusReasonScope()
        {
            if (mirror_)
                mirror_->focusReason_ = previous_;
        }
        TFocusReasonScope(const TFocusReasonScope&) = delete;
        TFocusReasonScope& operator=(const TFocusReasonScope&) = delete;

    private:
        QPointer<TQtFormMirror> mirror_;
        Qt::FocusReason previous_;
    };

    TQtWindowSystem& system_;
    TCustomForm* form_;
    // The form's address, for the window system's list once the form is gone.
    TCustomForm* const key_;
    QPointer<TQtFormWidget> window_;
    std::map<const TControl*, QPointer<QWidget>> widgets_;
    std::unordered_map<const QWidget*, TControl*> controls_;
    QSize requestedClient_;
    // The window's place as the model last gave it.
    std::optional<QPoint> placed_;
    Qt::FocusReason focusReason_ = Qt::OtherFocusReason;
    std::unordered_map<const TControl*, TDesign> design_;
    // The sizes the last layout gave.
    std::unordered_map<const TControl*, QSize> laid_;
    int designClientWidth_ = 0;
    // Outer, as the model's constraints; 0: none.
    int designMinWidth_ = 0;
    // Laid out once: the window's width is no longer the design's.
    bool opened_ = false;
    bool built_ = false;
    bool layingOut_ = false;
    // The widest a caption may be in the layout being made, but for those
    // that stay whole.
    int captionCap_ = 0;
    std::unordered_set<const TControl*> wholeCaptions_;
    std::vector<const TControl*> cut_;
    bool watchesTheScreen_ = false;
};
