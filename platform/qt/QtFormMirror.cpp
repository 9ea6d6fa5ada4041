#include "platform/qt/QtFormMirror.h"

#include "platform/ComCtrls.h"
#include "platform/qt/QtItemsModel.h"
#include "platform/qt/QtLayout.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWindowSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <optional>

namespace
{

std::vector<std::string> LocalFiles(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
    {
        if (url.isLocalFile())
            paths.push_back(QStringToFsBytes(url.toLocalFile()));
    }
    return paths;
}

Qt::Alignment EditAlignment(const TWinControl& control)
{
    const bool right = (control.WindowStyle() & ES_RIGHT) != 0;
    return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// What a push button needs for the caption: Qt's size hint without the
// least width some styles give every button (Fusion's 80 pixels), which the
// design's narrower buttons do not need.
QSize TextButtonSize(const QPushButton& button, const QString& caption)
{
    const QSize hint = button.sizeHint();
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = caption;
    if (button.autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, caption);
    // The style's margins, measured around a text wider than any least width.
    const int wide = std::max(text.width(), hint.width()) + 1;
    const QSize around = button.style()->sizeFromContents(QStyle::CT_PushButton, &option,
                                                          QSize(wide, text.height()), &button);
    int width = text.width() + around.width() - wide;
    // The hint is that of the text shown, which may be a shortened caption.
    if (caption == button.text())
        width = std::min(hint.width(), width);
    return {width, hint.height()};
}

// The room a button gives its text.
int ButtonTextRoom(const QPushButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    if (button.autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
}

// What a group box needs around its title: Qt's least width, less the
// title as it shows it.
int GroupTitleMargins(const QGroupBox& group)
{
    const QFontMetrics metrics = group.fontMetrics();
    return group.minimumSizeHint().width() - metrics.horizontalAdvance(group.title()) -
           metrics.horizontalAdvance(QLatin1Char(' '));
}

int GroupTitleNeed(const QGroupBox& group, const QString& title)
{
    const QFontMetrics metrics = group.fontMetrics();
    return GroupTitleMargins(group) + metrics.horizontalAdvance(title) +
           metrics.horizontalAdvance(QLatin1Char(' '));
}

// The least room a caption is cut to: its "…".
int EllipsisWidth(const QWidget& widget)
{
    return widget.fontMetrics().horizontalAdvance(QChar(0x2026));
}

// No caption gives up room.
constexpr int NoCap = std::numeric_limits<int>::max();

// The caption a label, a button or a group box shows, which may be a
// shortened one; none for other widgets.
std::optional<QString> ShownCaption(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QPushButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    return std::nullopt;
}

// Wider than any box: a style's parts of a box measured at this width.
constexpr int ProbeWidth = 1000;

// The object name of the completer that opens an editable box's list as one
// types, by which it is found again.
constexpr const char* ListOpenerName = "listOpener";

// Mouse presses are the model's to turn into focus; Tab is taken at the
// window. Programmatic setFocus works whatever the policy.
void TakeFocusAway(QWidget* widget)
{
    widget->setFocusPolicy(Qt::TabFocus);
}

} // namespace

// ------------------------------------------------------------------ window

void TQtFormWidget::closeEvent(QCloseEvent* event)
{
    // The model decides; hiding comes back through its observer.
    event->ignore();
    mirror_.Closing();
}

void TQtFormWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    mirror_.Resized(event->size());
}

void TQtFormWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (mirror_.TakesDrop(event->mimeData()))
        event->acceptProposedAction();
}

void TQtFormWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (mirror_.TakesDrop(event->mimeData()))
        event->acceptProposedAction();
}

void TQtFormWidget::dropEvent(QDropEvent* event)
{
    if (mirror_.TakesDrop(event->mimeData()))
        event->acceptProposedAction();
    // The drag source waits for this handler: read the files afterwards.
    QPointer<TQtFormWidget> alive(this);
    const QMimeData* data = event->mimeData();
    GuardedCall(nullptr,
                [&]
                {
                    if (!mirror_.TakesDrop(data))
                        return;
                    std::vector<std::string> paths = LocalFiles(data);
                    QMetaObject::invokeMethod(
                        this,
                        [alive, paths = std::move(paths)]
                        {
                            if (alive)
                                alive->mirror_.Dropped(paths);
                        },
                        Qt::QueuedConnection);
                });
}

bool TQtFormWidget::focusNextPrevChild(bool next)
{
    mirror_.TabPressed(next);
    return true;
}

QValidator::State TQtInputValidator::validate(QString& input, int& pos) const
{
    // Qt calls this for every key: nothing may escape into its frame.
    try
    {
        const std::optional<AnsiString> text = FromQString(input);
        if (!text)
            return Invalid;
        const AnsiString adjusted = ApplyCharCase(WithoutLineBreaks(*text), charCase_);
        if (adjusted != *text)
        {
            input = ToQString(adjusted);
            pos = std::min(pos, static_cast<int>(input.size()));
        }
        return Acceptable;
    }
    catch (...)
    {
        return Invalid;
    }
}

// ------------------------------------------------------------------ mirror

TQtFormMirror::TQtFormMirror(TQtWindowSystem& system, TCustomForm& form)
    : system_(system), form_(&form), key_(&form)
{
    window_ = new TQtFormWidget(*this);
    window_->setAcceptDrops(true);
    Link(form, window_);
    // The window's font before its widgets: made after it, they inherit it
    // instead of each taking a font change (a combo box then lays out all
    // its items again).
    Apply(form, window_, TControlChange::Font);
    Build(form, window_);
    ApplyAll(form, window_);
    for (auto& [control, widget] : widgets_)
        ApplyHint(*control, widget);
    designClientWidth_ = form.ClientWidth();
    designMinWidth_ = form.Constraints().MinWidth;
    built_ = true;
    LayOut();
    qApp->installEventFilter(this);
}

TQtFormMirror::~TQtFormMirror()
{
    qApp->removeEventFilter(this);
    Unhook(nullptr);
    delete window_.data();
}

void TQtFormMirror::Unhook(const TControl* dying)
{
    for (auto& [control, widget] : widgets_)
    {
        auto* alive = const_cast<TControl*>(control);
        if (alive != dying && alive->Observer() == this)
            alive->SetObserver(nullptr);
        if (widget != nullptr)
            QObject::disconnect(widget, nullptr, this, nullptr);
    }
    widgets_.clear();
    controls_.clear();
    design_.clear();
    laid_.clear();
}

QWidget* TQtFormMirror::WidgetOf(const TControl* control) const
{
    const auto found = widgets_.find(control);
    return found == widgets_.end() ? nullptr : found->second.data();
}

void TQtFormMirror::Show()
{
    if (form_ == nullptr || window_ == nullptr)
        return;
    ApplyGeometry(*form_, window_);
    window_->setVisible(form_->Visible());
    WatchTheScreen();
    if (form_->Visible())
        window_->activateWindow();
    if (QWidget* focused = WidgetOf(form_->ActiveControl()))
        focused->setFocus(focusReason_);
}

void TQtFormMirror::Link(TControl& control, QWidget* widget)
{
    widgets_[&control] = widget;
    controls_[widget] = &control;
    control.SetObserver(this);
}

void TQtFormMirror::Build(TWinControl& parent, QWidget* parentWidget)
{
    for (int i = 0; i < parent.ControlCount(); ++i)
    {
        TControl& control = *parent.Controls(i);
        QWidget* widget = MakeWidget(control, parentWidget);
        if (widget == nullptr)
            continue;
        Link(control, widget);
        ApplyAll(control, widget);
        design_[&control] = {control.Left(), control.Top(), control.Width(), control.Height()};
        if (auto* windowed = dynamic_cast<TWinControl*>(&control))
            Build(*windowed, widget);
    }
}

QWidget* TQtFormMirror::MakeWidget(TControl& control, QWidget* parentWidget)
{
    if (dynamic_cast<TCustomLabel*>(&control) != nullptr)
    {
        auto* widget = new QLabel(parentWidget);
        widget->setTextFormat(Qt::PlainText);
        widget->setMargin(0);
        return widget;
    }
    if (auto* memo = dynamic_cast<TCustomMemo*>(&control))
    {
        auto* widget = new QPlainTextEdit(parentWidget);
        widget->setAcceptDrops(false);
        widget->setTabChangesFocus(true);
        TakeFocusAway(widget);
        QObject::connect(widget, &QPlainTextEdit::textChanged, this,
                         [this, memo, widget] { UserTyped(*memo, widget->toPlainText()); });
        return widget;
    }
    if (auto* edit = dynamic_cast<TCustomEdit*>(&control))
    {
        auto* widget = new QLineEdit(parentWidget);
        widget->setAcceptDrops(false);
        widget->setValidator(new TQtInputValidator(widget, edit->CharCase()));
        TakeFocusAway(widget);
        QObject::connect(widget, &QLineEdit::textEdited, this,
                         [this, edit](const QString& typed) { UserTyped(*edit, typed); });
        return widget;
    }
    if (auto* box = dynamic_cast<TCustomComboBox*>(&control))
    {
        auto* widget = new QComboBox(parentWidget);
        widget->setModel(new TQtItemsModel(box->Items(), widget));
        // One item's size stands for all: laying out the list (at every font
        // change, too) measures no text.
        if (auto* list = qobject_cast<QListView*>(widget->view()))
            list->setUniformItemSizes(true);
        // The list's contents never widen the box beyond its design, and its
        // size hint measures none of them.
        widget->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        widget->setMinimumContentsLength(0);
        widget->setInsertPolicy(QComboBox::NoInsert);
        TakeFocusAway(widget);
        QObject::connect(widget, &QComboBox::activated, this,
                         [this, box](int index)
                         {
                             QPointer<TQtFormMirror> alive(this);
                             GuardedCall(box,
                                         [&]
                                         {
                                             box->UserSelect(index);
                                             if (alive)
                                                 Resync(box);
                                         });
                         });
        return widget;
    }
    if (auto* button = dynamic_cast<TButtonControl*>(&control))
    {
        auto* widget = new QPushButton(parentWidget);
        // Enter presses the focused button as Space does. The window is no
        // dialog, so no button is its default and Enter elsewhere presses none.
        widget->setAutoDefault(true);
        TakeFocusAway(widget);
        QObject::connect(widget, &QPushButton::clicked, this,
                         [button] { GuardedCall(button, [&] { button->Click(); }); });
        return widget;
    }
    if (dynamic_cast<TCustomGroupBox*>(&control) != nullptr)
        return new QGroupBox(parentWidget);
    if (dynamic_cast<TStatusBar*>(&control) != nullptr)
    {
        auto* widget = new QStatusBar(parentWidget);
        widget->setSizeGripEnabled(false);
        return widget;
    }
    if (dynamic_cast<TWinControl*>(&control) != nullptr)
        return new QWidget(parentWidget);
    return nullptr;
}

void TQtFormMirror::ApplyAll(TControl& control, QWidget* widget)
{
    for (TControlChange change :
         {TControlChange::Font, TControlChange::Style, TControlChange::Input,
          TControlChange::Content, TControlChange::Selection, TControlChange::Text,
          TControlChange::Enabled, TControlChange::WordWrap, TControlChange::Constraints,
          TControlChange::Bounds})
        Apply(control, widget, change);
    if (&control != form_)
        widget->setVisible(control.Visible());
}

void TQtFormMirror::ControlChanged(TControl& control, TControlChange change)
{
    QWidget* widget = WidgetOf(&control);
    if (widget == nullptr)
        return;
    Apply(control, widget, change);
    if (ChangesLayout(control, change))
        LayOut();
}

void TQtFormMirror::Apply(TControl& control, QWidget* widget, TControlChange change)
{
    switch (change)
    {
    case TControlChange::Text:
        ApplyText(control, widget);
        break;
    case TControlChange::Hint:
        // ShowHint of the form decides for every control.
        if (&control == form_)
        {
            for (auto& [other, otherWidget] : widgets_)
                ApplyHint(*other, otherWidget);
        }
        else
            ApplyHint(control, widget);
        break;
    case TControlChange::Visible:
        if (&control == form_)
            Show();
        else
            widget->setVisible(control.Visible());
        break;
    case TControlChange::Enabled:
        widget->setEnabled(control.Enabled());
        break;
    case TControlChange::Bounds:
    case TControlChange::Constraints:
        ApplyGeometry(control, widget);
        // A caption is shortened to the width it got.
        if (change == TControlChange::Bounds && widget != window_ && ShownCaption(widget))
            ApplyCaption(control, widget);
        break;
    case TControlChange::Font:
        // A control that follows its parent's font leaves it to Qt's own
        // inheritance: one font for the window instead of one per widget.
        if (&control == form_ || !control.ParentFont())
            widget->setFont(ToQFont(control.Font()));
        else if (widget->testAttribute(Qt::WA_SetFont))
            widget->setFont(QFont());
        break;
    case TControlChange::WordWrap:
    case TControlChange::Style:
        if (auto* label = qobject_cast<QLabel*>(widget))
        {
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(static_cast<TCustomLabel&>(control).WordWrap());
        }
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        {
            auto& model = static_cast<TCustomMemo&>(control);
            const TScrollStyle bars = model.ScrollBars();
            memo->setVerticalScrollBarPolicy(bars == ssVertical || bars == ssBoth
                                                 ? Qt::ScrollBarAlwaysOn
                                                 : Qt::ScrollBarAlwaysOff);
            memo->setHorizontalScrollBarPolicy(bars == ssHorizontal || bars == ssBoth
                                                   ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
            memo->setLineWrapMode(model.WordWrap() ? QPlainTextEdit::WidgetWidth
                                                   : QPlainTextEdit::NoWrap);
        }
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        {
            edit->setAlignment(EditAlignment(static_cast<TWinControl&>(control)));
        }
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
        {
            auto& box = static_cast<TCustomComboBox&>(control);
            if (combo->isEditable() != box.Editable())
            {
                QSignalBlocker blocker(combo);
                combo->setEditable(box.Editable());
                if (QLineEdit* line = combo->lineEdit())
                {
                    line->setAcceptDrops(false);
                    TakeFocusAway(line);
                    line->setValidator(new TQtInputValidator(line, box.CharCase()));
                    QObject::connect(line, &QLineEdit::textEdited, this,
                                     [this, &box](const QString& typed) { UserTyped(box, typed); });
                }
                ApplyInput(control, widget);
                ApplyText(control, widget);
            }
        }
        break;
    case TControlChange::Content:
        if (auto* box = dynamic_cast<TCustomComboBox*>(&control))
            ApplyItems(*box, widget);
        else if (auto* bar = qobject_cast<QStatusBar*>(widget))
        {
            auto& model = static_cast<TStatusBar&>(control);
            const AnsiString& text = model.SimplePanel() || model.Panels().Count() == 0
                                         ? model.SimpleText()
                                         : model.Panels()[0].Text();
            if (text.empty())
                bar->clearMessage();
            else
                bar->showMessage(ToQString(text));
        }
        break;
    case TControlChange::Selection:
        if (auto* box = dynamic_cast<TCustomComboBox*>(&control))
        {
            auto* combo = static_cast<QComboBox*>(widget);
            QSignalBlocker blocker(combo);
            combo->setCurrentIndex(box->ItemIndex());
            ApplyText(control, widget);
        }
        break;
    case TControlChange::Input:
        ApplyInput(control, widget);
        break;
    case TControlChange::Focus:
        if (&control == form_)
        {
            // Qt shows the focus frame only after a move by the keyboard.
            if (QWidget* focused = WidgetOf(form_->ActiveControl()))
                focused->setFocus(focusReason_);
        }
        break;
    case TControlChange::Anchors:
    case TControlChange::Parent:
        // The model lays out; a control changing parent keeps its widget.
        break;
    }
}

void TQtFormMirror::ApplyText(TControl& control, QWidget* widget)
{
    const QString text = ToQString(control.Text());
    if (widget == window_)
    {
        window_->setWindowTitle(text);
    }
    else if (qobject_cast<QLabel*>(widget) != nullptr)
    {
        ApplyCaption(control, widget);
    }
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
    {
        if (edit->text() != text)
        {
            QSignalBlocker blocker(edit);
            edit->setText(text);
        }
    }
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
    {
        if (memo->toPlainText() != text)
        {
            QSignalBlocker blocker(memo);
            memo->setPlainText(text);
        }
    }
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
    {
        if (combo->isEditable() && combo->currentText() != text)
        {
            QSignalBlocker blocker(combo);
            QSignalBlocker lineBlocker(combo->lineEdit());
            combo->setEditText(text);
        }
    }
    else if (qobject_cast<QPushButton*>(widget) != nullptr ||
             qobject_cast<QGroupBox*>(widget) != nullptr)
    {
        ApplyCaption(control, widget);
    }
}

bool TQtFormMirror::Shortened(TControl& control, QWidget* widget) const
{
    if (auto* label = dynamic_cast<TCustomLabel*>(&control))
        return label->AutoSize() && !label->WordWrap() && label->Width() < label->TextSize().cx;
    const QString whole = ToQString(control.Text());
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return button->width() < TextButtonSize(*button, whole).width();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->width() < GroupTitleNeed(*group, whole);
    return false;
}

void TQtFormMirror::ApplyCaption(TControl& control, QWidget* widget)
{
    const QString whole = ToQString(control.Text());
    const bool shortened = Shortened(control, widget);
    if (auto* label = qobject_cast<QLabel*>(widget))
    {
        label->setText(shortened ? label->fontMetrics().elidedText(whole, Qt::ElideRight,
                                                                    label->width())
                                 : whole);
    }
    else if (auto* button = qobject_cast<QPushButton*>(widget))
    {
        button->setText(shortened ? button->fontMetrics().elidedText(whole, Qt::ElideRight,
                                                                      ButtonTextRoom(*button),
                                                                      Qt::TextShowMnemonic)
                                  : whole);
    }
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
    {
        if (shortened)
        {
            const QFontMetrics metrics = group->fontMetrics();
            const int room = group->width() - GroupTitleMargins(*group) -
                             metrics.horizontalAdvance(QLatin1Char(' '));
            group->setTitle(metrics.elidedText(whole, Qt::ElideRight, std::max(0, room),
                                               Qt::TextShowMnemonic));
        }
        else
            group->setTitle(whole);
    }
    ApplyHint(control, widget);
}

void TQtFormMirror::ApplyGeometry(TControl& control, QWidget* widget)
{
    if (widget != window_)
    {
        widget->setGeometry(control.Left(), control.Top(), std::max(0, control.Width()),
                            std::max(0, control.Height()));
        return;
    }
    // The model's sizes are outer sizes; the window is the client area.
    const int frameWidth = control.Width() - control.ClientWidth();
    const int frameHeight = control.Height() - control.ClientHeight();
    const TSizeConstraints& limits = control.Constraints();
    auto clientLimit = [](int outer, int frame, int none)
    { return outer > 0 ? std::max(0, outer - frame) : none; };
    window_->setMinimumSize(clientLimit(limits.MinWidth, frameWidth, 0),
                            clientLimit(limits.MinHeight, frameHeight, 0));
    window_->setMaximumSize(clientLimit(limits.MaxWidth, frameWidth, QWIDGETSIZE_MAX),
                            clientLimit(limits.MaxHeight, frameHeight, QWIDGETSIZE_MAX));
    requestedClient_ =
        QSize(std::max(0, control.ClientWidth()), std::max(0, control.ClientHeight()));
    window_->resize(requestedClient_);
    // Where the model puts it, when it does; a move of the user's stays.
    const QPoint place(control.Left(), control.Top());
    if (place != placed_)
    {
        placed_ = place;
        window_->move(place);
    }
}

void TQtFormMirror::ApplyItems(TCustomComboBox& box, QWidget* widget)
{
    auto* combo = static_cast<QComboBox*>(widget);
    QSignalBlocker blocker(combo);
    std::optional<QSignalBlocker> lineBlocker;
    if (combo->lineEdit() != nullptr)
        lineBlocker.emplace(combo->lineEdit());
    if (auto* items = dynamic_cast<TQtItemsModel*>(combo->model()))
        items->Reset();
    // The reset selects the first item and empties the edit: both are the
    // model's to say.
    combo->setCurrentIndex(box.ItemIndex());
    if (combo->isEditable())
        combo->setEditText(ToQString(box.Text()));
    SortCompletion(*combo);
}

void TQtFormMirror::ApplyInput(TControl& control, QWidget* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
    {
        auto& model = static_cast<TCustomEdit&>(control);
        edit->setReadOnly(model.ReadOnly());
        if (auto* validator =
                dynamic_cast<TQtInputValidator*>(const_cast<QValidator*>(edit->validator())))
            validator->SetCharCase(model.CharCase());
    }
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
    {
        memo->setReadOnly(static_cast<TCustomEdit&>(control).ReadOnly());
    }
    else if (auto* combo = qobject_cast<QComboBox*>(widget);
             combo != nullptr && combo->isEditable())
    {
        auto& box = static_cast<TCustomComboBox&>(control);
        QLineEdit* line = combo->lineEdit();
        if (auto* validator =
                dynamic_cast<TQtInputValidator*>(const_cast<QValidator*>(line->validator())))
            validator->SetCharCase(box.CharCase());
        // Qt's own completer fills in the text as one types; ours only opens
        // the list. Qt's, which an editable box is given, is turned into ours
        // rather than replaced: one completer fewer to build at start.
        QCompleter* completer = nullptr;
        if (box.AutoDropDown())
        {
            // Only the combo's own child: a line edit that left the box on a
            // style change still holds one until its deferred delete.
            completer = combo->findChild<QCompleter*>(QLatin1String(ListOpenerName),
                                                      Qt::FindDirectChildrenOnly);
            if (completer == nullptr)
            {
                completer = combo->completer() != nullptr ? combo->completer()
                                                          : new QCompleter(combo->model(), combo);
                // Qt's hangs under the line edit; the box keeps ours.
                completer->setParent(combo);
                completer->setObjectName(QLatin1String(ListOpenerName));
                // Qt's own popup, but with one item's size standing for all,
                // so that a prefix that a million names share opens it at once.
                auto* popup = new QListView;
                popup->setUniformItemSizes(true);
                popup->setEditTriggers(QAbstractItemView::NoEditTriggers);
                popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                popup->setSelectionBehavior(QAbstractItemView::SelectRows);
                popup->setSelectionMode(QAbstractItemView::SingleSelection);
                completer->setPopup(popup);
                completer->setCompletionMode(QCompleter::PopupCompletion);
                completer->setCaseSensitivity(Qt::CaseInsensitive);
                completer->setFilterMode(Qt::MatchStartsWith);
            }
        }
        if (combo->completer() != completer)
            combo->setCompleter(completer);
        ListTakesTheBoxsFont(*combo);
        SortCompletion(*combo);
    }
}

void TQtFormMirror::ListTakesTheBoxsFont(QComboBox& combo)
{
    // A window of its own inherits no font: it would show the
    // application's, not the box's.
    if (QCompleter* completer = combo.completer();
        completer != nullptr && completer->objectName() == QLatin1String(ListOpenerName))
        completer->popup()->setFont(combo.font());
}

void TQtFormMirror::SortCompletion(QComboBox& combo)
{
    QCompleter* completer = combo.completer();
    auto* items = dynamic_cast<TQtItemsModel*>(combo.model());
    if (completer == nullptr || items == nullptr)
        return;
    completer->setModelSorting(items->InCaseBlindOrder() ? QCompleter::CaseInsensitivelySortedModel
                                                         : QCompleter::UnsortedModel);
}

void TQtFormMirror::ApplyHint(const TControl& control, QWidget* widget)
{
    if (form_ == nullptr || widget == nullptr)
        return;
    QString tip = form_->ShowHint() ? ToQString(GetShortHint(control.Hint())) : QString();
    // A shortened caption shows whole in the tool tip, above the hint.
    const QString whole = ToQString(control.Text());
    if (ShownCaption(widget).value_or(whole) != whole)
        tip = tip.isEmpty() ? whole : whole + QLatin1Char('\n') + tip;
    widget->setToolTip(tip);
}

// ------------------------------------------------------------------ layout

void TQtFormMirror::WatchTheScreen()
{
    QWindow* handle = window_ != nullptr ? window_->windowHandle() : nullptr;
    if (handle == nullptr || watchesTheScreen_)
        return;
    watchesTheScreen_ = true;
    QObject::connect(handle, &QWindow::screenChanged, this, [this] { LayOut(true); });
}

void TQtFormMirror::LayOut(bool fitTheScreen)
{
    if (form_ == nullptr || !built_ || layingOut_)
        return;
    layingOut_ = true;
    struct TDone
    {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{layingOut_};

    // The model's frame, or the window system's where it is wider.
    int frame = form_->Width() - form_->ClientWidth();
    if (window_ != nullptr)
        frame = std::max(frame, window_->frameGeometry().width() - window_->width());
    const int screen = ScreenClientWidth(frame);
    std::map<const TWinControl*, TPlan> plans;
    captionCap_ = NoCap;
    wholeCaptions_.clear();
    cut_.clear();
    TLayoutRoom room = Plan(*form_, designClientWidth_, plans);
    if (room.LeastWidth > screen)
    {
        // The longest captions give up room, as little as makes the window
        // fit on the screen: the widest cap on a caption's width that does.
        int fits = 0;
        int fails = room.LeastWidth;
        while (fails - fits > 1)
        {
            captionCap_ = fits + (fails - fits) / 2;
            plans.clear();
            if (Plan(*form_, designClientWidth_, plans).LeastWidth <= screen)
                fits = captionCap_;
            else
                fails = captionCap_;
        }
        captionCap_ = fits;
        plans.clear();
        cut_.clear();
        room = Plan(*form_, designClientWidth_, plans);
        // A caption that the least width does not hang on stays whole, in
        // the order of the controls.
        for (const TControl* control : std::vector(cut_))
        {
            wholeCaptions_.insert(control);
            std::map<const TWinControl*, TPlan> tried;
            if (Plan(*form_, designClientWidth_, tried).LeastWidth > room.LeastWidth)
                wholeCaptions_.erase(control);
        }
        plans.clear();
        room = Plan(*form_, designClientWidth_, plans);
    }
    // The design's least width holds the stretching controls at their design
    // slack; what they need beyond the design raises it. The window opens
    // wide enough for their design widths; after that its width is the
    // user's, and only the least width follows the texts. The screen bounds
    // both: the slack goes before any caption is shortened.
    int least = room.LeastWidth;
    if (designMinWidth_ > 0)
        least = std::max(least, std::min(designMinWidth_ - frame + room.ExtraWidth, screen));
    // The user's width, unless it no longer fits the screen.
    const int kept = fitTheScreen ? std::min(form_->ClientWidth(), screen) : form_->ClientWidth();
    const int width =
        std::max(opened_ ? kept : std::min(designClientWidth_ + room.ExtraWidth, screen), least);
    opened_ = true;
    if (designMinWidth_ > 0)
    {
        TSizeConstraints limits = form_->Constraints();
        limits.MinWidth = least + frame;
        form_->SetConstraints(limits);
    }
    form_->SetClientWidth(width);
    Place(*form_, form_->ClientWidth(), plans);
}

int TQtFormMirror::CaptionCap(const TControl& control, int need)
{
    if (wholeCaptions_.count(&control) != 0 || need <= captionCap_)
        return need;
    cut_.push_back(&control);
    return captionCap_;
}

int TQtFormMirror::ScreenClientWidth(int frame) const
{
    const QScreen* screen = window_ != nullptr ? window_->screen() : nullptr;
    if (screen == nullptr || screen->availableGeometry().width() <= frame)
        return NoCap;
    return screen->availableGeometry().width() - frame;
}

TLayoutRoom TQtFormMirror::Plan(TWinControl& container, int designWidth,
                                std::map<const TWinControl*, TPlan>& plans)
{
    TPlan plan;
    for (int i = 0; i < container.ControlCount(); ++i)
    {
        TControl& control = *container.Controls(i);
        const auto design = design_.find(&control);
        QWidget* widget = WidgetOf(&control);
        // Aligned controls follow their parent's edge: the model places them.
        if (design == design_.end() || widget == nullptr || control.Align() != alNone)
            continue;
        TLayoutItem item;
        const TAnchors sides = control.Anchors() & (akLeft | akRight);
        item.Side = sides == akRight              ? TLayoutSide::Right
                    : sides == (akLeft | akRight) ? TLayoutSide::Both
                                                  : TLayoutSide::Left;
        item.Left = design->second.Left;
        item.Width = design->second.Width;
        item.Top = design->second.Top;
        Measure(control, widget, design->second, plans, item);
        item.TakesRoom = control.Visible();
        plan.Controls.push_back(&control);
        plan.Items.push_back(item);
    }
    const TLayoutRoom room = FitGrownControls(plan.Items, designWidth);
    plans[&container] = std::move(plan);
    return room;
}

void TQtFormMirror::Measure(TControl& control, QWidget* widget, const TDesign& design,
                            std::map<const TWinControl*, TPlan>& plans, TLayoutItem& item)
{
    // What its content needs, at least; a stretching control keeps its
    // design width where there is room.
    int need = 0;
    int height = design.Height;
    auto* combo = qobject_cast<QComboBox*>(widget);
    auto* container = dynamic_cast<TWinControl*>(&control);
    if (auto* label = dynamic_cast<TCustomLabel*>(&control))
    {
        // Labels size themselves in the model; those that take their
        // caption's width give up room when captions must.
        int width = control.Width();
        if (label->AutoSize() && !label->WordWrap())
            width = std::max(CaptionCap(control, label->TextSize().cx),
                             std::min(label->TextSize().cx, EllipsisWidth(*widget)));
        item.Grown = item.LeastWidth = width;
        item.Height = control.Height();
        return;
    }
    if (qobject_cast<QLineEdit*>(widget) != nullptr)
    {
        // An edit's width hint is a default length, not what its text needs:
        // it grows in height only.
        height = std::max(height, widget->sizeHint().height());
    }
    else if (auto* button = qobject_cast<QPushButton*>(widget))
    {
        const QSize text = TextButtonSize(*button, ToQString(control.Text()));
        need = CaptionCap(control, text.width());
        height = std::max(height, text.height());
    }
    else if (combo != nullptr)
    {
        // A list shows one of its items: room for the longest. What is typed
        // into an editable box scrolls.
        need = combo->isEditable() ? combo->sizeHint().width() : ListWidth(*combo);
        height = std::max(height, combo->sizeHint().height());
    }
    else if (container != nullptr &&
             (container->ControlCount() > 0 || qobject_cast<QGroupBox*>(widget) != nullptr))
    {
        // Room for what it holds, and for a group box's title.
        const TLayoutRoom room = Plan(*container, design.Width, plans);
        need = std::max(room.LeastWidth, widget->minimumSizeHint().width());
        if (auto* group = qobject_cast<QGroupBox*>(widget))
        {
            const int title = GroupTitleNeed(*group, ToQString(control.Text()));
            const int least = GroupTitleMargins(*group) + EllipsisWidth(*group);
            need = std::max({room.LeastWidth, CaptionCap(control, title), std::min(title, least)});
        }
        item.Grown = std::max(design.Width + room.ExtraWidth, need);
        item.LeastWidth = need;
        item.Height = height;
        return;
    }
    item.Grown = std::max(design.Width, need);
    item.LeastWidth = need;
    item.Height = height;
}

int TQtFormMirror::ListWidth(const QComboBox& combo)
{
    const QFontMetrics metrics = combo.fontMetrics();
    int text = 0;
    for (int i = 0; i < combo.count(); ++i)
        text = std::max(text, metrics.horizontalAdvance(combo.itemText(i)));
    // The style keeps what is not the text's field for the frame and the
    // arrow, whatever the width; the text stands a pixel in from each side.
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    option.rect = QRect(0, 0, ProbeWidth, std::max(1, combo.height()));
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, &combo);
    return ProbeWidth - field.width() + text + 2;
}

void TQtFormMirror::Place(TWinControl& container, int width,
                          const std::map<const TWinControl*, TPlan>& plans)
{
    const auto found = plans.find(&container);
    if (found == plans.end())
        return;
    const TPlan& plan = found->second;
    for (std::size_t i = 0; i < plan.Controls.size(); ++i)
    {
        TControl& control = *plan.Controls[i];
        const TLayoutItem& item = plan.Items[i];
        control.SetBounds(PlacedLeft(item, width), item.Top, PlacedWidth(item, width), item.Height);
        laid_[&control] = QSize(control.Width(), control.Height());
        if (auto* inner = dynamic_cast<TWinControl*>(&control))
            Place(*inner, inner->ClientWidth(), plans);
    }
}

bool TQtFormMirror::ChangesLayout(TControl& control, TControlChange change)
{
    if (layingOut_ || !built_)
        return false;
    switch (change)
    {
    case TControlChange::Text:
        // A label's size follows from the model's own sizing (Bounds).
        return dynamic_cast<TButtonControl*>(&control) != nullptr ||
               dynamic_cast<TCustomGroupBox*>(&control) != nullptr;
    case TControlChange::Content:
        // A list that shows one of its items takes room for the longest.
        if (auto* box = dynamic_cast<TCustomComboBox*>(&control))
            return !box->Editable();
        return false;
    case TControlChange::Bounds:
    {
        // A label that sized itself anew; moving along its anchors keeps its size.
        const auto laid = laid_.find(&control);
        return dynamic_cast<TCustomLabel*>(&control) != nullptr && laid != laid_.end() &&
               laid->second != QSize(control.Width(), control.Height());
    }
    case TControlChange::Constraints:
        if (&control != form_)
            return false;
        designMinWidth_ = control.Constraints().MinWidth;
        return true;
    case TControlChange::Font:
    case TControlChange::Style:
        return true;
    case TControlChange::Visible:
        return &control != form_;
    default:
        return false;
    }
}

TControl* TQtFormMirror::ControlAt(QObject* object) const
{
    for (auto* widget = qobject_cast<QWidget*>(object); widget != nullptr;
         widget = widget->parentWidget())
    {
        if (const auto found = controls_.find(widget); found != controls_.end())
            return found->second;
        if (widget->isWindow())
            return nullptr;
    }
    return nullptr;
}

void TQtFormMirror::UserTyped(TCustomEdit& edit, const QString& typed)
{
    EnterTyped(edit, typed, [&edit](const AnsiString& text) { edit.UserEdit(text); });
}

void TQtFormMirror::UserTyped(TCustomComboBox& box, const QString& typed)
{
    EnterTyped(box, typed, [&box](const AnsiString& text) { box.UserEdit(text); });
}

template <class TEnter>
void TQtFormMirror::EnterTyped(TControl& control, const QString& typed, TEnter enter)
{
    // A text the code page cannot hold is not entered; the widget then shows
    // the model's text again.
    QPointer<TQtFormMirror> alive(this);
    GuardedCall(&control,
                [&]
                {
                    if (const std::optional<AnsiString> text = FromQString(typed))
                        enter(*text);
                    if (alive)
                        Resync(&control);
                });
}

void TQtFormMirror::Resync(TControl* control)
{
    if (QWidget* widget = WidgetOf(control))
        ApplyText(*control, widget);
}

void TQtFormMirror::ControlDestroying(TControl& control)
{
    if (&control == form_)
    {
        // The form goes first and its controls after it: none of them may
        // still call us.
        form_ = nullptr;
        Unhook(&control);
        system_.MirrorGone(key_); // deletes this
        return;
    }
    design_.erase(&control);
    laid_.erase(&control);
    const auto found = widgets_.find(&control);
    if (found == widgets_.end())
        return;
    QWidget* widget = found->second.data();
    widgets_.erase(found);
    controls_.erase(widget);
    if (widget != nullptr)
        QObject::disconnect(widget, nullptr, this, nullptr);
    // A combo box's items are gone with the control's own part: its list must
    // not be asked for them again.
    if (auto* combo = qobject_cast<QComboBox*>(widget))
    {
        if (auto* items = dynamic_cast<TQtItemsModel*>(combo->model()))
            items->Detach();
    }
    delete widget;
}

bool TQtFormMirror::eventFilter(QObject* watched, QEvent* event)
{
    if (form_ == nullptr)
        return false;
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    {
        if (PressedOutsideAList(watched, static_cast<QMouseEvent&>(*event)))
            return true;
        TControl* control = ControlAt(watched);
        if (control == nullptr)
            return false;
        bool pressed = false;
        const TFocusReasonScope mouse(this, Qt::MouseFocusReason);
        GuardedCall(control, [&] { pressed = form_ != nullptr && form_->PressControl(control); });
        // A lost press never reaches the widget, so a button does not click.
        return !pressed;
    }
    case QEvent::FocusIn:
    {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Window switches and popups move no focus in the model.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        auto* windowed = dynamic_cast<TWinControl*>(ControlAt(watched));
        if (windowed != nullptr && windowed != form_ && form_->ActiveControl() != windowed)
            GuardedCall(windowed, [&] { form_->SetFocusedControl(windowed); });
        return false;
    }
    case QEvent::FontChange:
        // Also when the box only follows a change of its window's font.
        if (auto* combo = qobject_cast<QComboBox*>(watched);
            combo != nullptr && controls_.find(combo) != controls_.end())
            ListTakesTheBoxsFont(*combo);
        return false;
    case QEvent::Enter:
    case QEvent::Leave:
    {
        const auto found = controls_.find(qobject_cast<QWidget*>(watched));
        if (found == controls_.end())
            return false;
        TControl* control = found->second;
        // Leaving a control puts the mouse over its parent.
        TControl* under = event->type() == QEvent::Enter ? control : control->Parent();
        GuardedCall(control, [&] { Application->HintMouseMessage(under); });
        return false;
    }
    default:
        return false;
    }
}

QComboBox* TQtFormMirror::BoxOfList(const QWidget* list) const
{
    for (const auto& [control, widget] : widgets_)
    {
        auto* combo = qobject_cast<QComboBox*>(widget.data());
        if (combo == nullptr)
            continue;
        if (combo->view() != nullptr && combo->view()->window() == list)
            return combo;
        if (combo->completer() != nullptr && combo->completer()->popup() == list)
            return combo;
    }
    return nullptr;
}

bool TQtFormMirror::PressedOutsideAList(QObject* watched, const QMouseEvent& press)
{
    // An open list takes every press of the application; one outside it
    // would only close it. The user aimed at the control under the mouse.
    QWidget* list = QApplication::activePopupWidget();
    auto* pressed = qobject_cast<QWidget*>(watched);
    if (list == nullptr || pressed == nullptr || pressed->window() != list || window_ == nullptr)
        return false;
    const QPoint global = press.globalPosition().toPoint();
    if (list->rect().contains(list->mapFromGlobal(global)))
        return false;
    QComboBox* box = BoxOfList(list);
    QWidget* under = QApplication::widgetAt(global);
    // A press on the box itself is the box's own: it closes the list.
    if (box == nullptr || under == nullptr || under->window() != window_ || under == box ||
        box->isAncestorOf(under) || window_->windowHandle() == nullptr)
        return false;
    // Qt must not send this press again once the list has gone; other
    // presses keep Qt's own way.
    const bool replays = !list->testAttribute(Qt::WA_NoMouseReplay);
    list->setAttribute(Qt::WA_NoMouseReplay);
    if (list == box->view()->window())
        box->hidePopup();
    else
        list->hide();
    list->setAttribute(Qt::WA_NoMouseReplay, !replays);
    if (QApplication::activePopupWidget() != nullptr)
        return false;
    // The press as the window would have had it, through the window, so
    // that the release that follows finds the same widget.
    const QPointF at = window_->mapFromGlobal(press.globalPosition());
    QMouseEvent again(press.type(), at, at, press.globalPosition(), press.button(), press.buttons(),
                      press.modifiers(), press.pointingDevice());
    QCoreApplication::sendEvent(window_->windowHandle(), &again);
    return true;
}

void TQtFormMirror::Closing()
{
    if (form_ != nullptr)
        GuardedCall(form_, [&] { form_->Close(); });
}

void TQtFormMirror::Resized(const QSize& clientSize)
{
    if (form_ == nullptr || clientSize == requestedClient_)
        return;
    GuardedCall(form_,
                [&]
                {
                    form_->SetClientWidth(clientSize.width());
                    form_->SetClientHeight(clientSize.height());
                });
    // The constraints may have said no.
    if (form_ != nullptr && window_ != nullptr &&
        QSize(form_->ClientWidth(), form_->ClientHeight()) != clientSize)
        ApplyGeometry(*form_, window_);
}

bool TQtFormMirror::TakesDrop(const QMimeData* data) const noexcept
{
    try
    {
        return form_ != nullptr && form_->AcceptsDroppedFiles() && !LocalFiles(data).empty();
    }
    catch (...)
    {
        return false;
    }
}

void TQtFormMirror::Dropped(const std::vector<std::string>& fsPaths)
{
    // Taken just before a gesture that keeps the program busy: it would run
    // inside that gesture's handler. Dropped as what comes meanwhile is.
    if (form_ != nullptr && !system_.Busy())
        GuardedCall(form_, [&] { form_->DropFiles(fsPaths); });
}

void TQtFormMirror::TabPressed(bool next)
{
    const TFocusReasonScope key(this, next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    if (form_ != nullptr)
        GuardedCall(form_, [&] { form_->SelectNext(next); });
}
