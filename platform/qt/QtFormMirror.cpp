#include "platform/qt/QtFormMirror.h"

#include "platform/ComCtrls.h"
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
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QUrl>

#include <algorithm>
#include <optional>
#include <string_view>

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
    const bool right = (control.WindowStyle() & ES_RIGHT) != 0 ||
                       control.Alignment() == taRightJustify;
    return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

Qt::Alignment LabelAlignment(const TControl& control)
{
    switch (control.Alignment())
    {
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignTop;
    case taCenter:
        return Qt::AlignHCenter | Qt::AlignTop;
    case taLeftJustify:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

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
    Build(form, window_);
    ApplyAll(form, window_);
    for (auto& [control, widget] : widgets_)
        ApplyHint(*control, widget);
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
    if (form_->Visible())
        window_->activateWindow();
    if (QWidget* focused = WidgetOf(form_->ActiveControl()))
        focused->setFocus(Qt::OtherFocusReason);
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
        GrowToSizeHint(control, widget);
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
        // The list's contents never widen the box beyond its design.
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
        widget->setAutoDefault(false);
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
          TControlChange::Enabled, TControlChange::WordWrap, TControlChange::Alignment,
          TControlChange::Constraints, TControlChange::Bounds})
        Apply(control, widget, change);
    if (&control != form_)
        widget->setVisible(control.Visible());
}

void TQtFormMirror::ControlChanged(TControl& control, TControlChange change)
{
    if (QWidget* widget = WidgetOf(&control))
        Apply(control, widget, change);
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
    case TControlChange::Alignment:
    case TControlChange::Style:
        if (auto* label = qobject_cast<QLabel*>(widget))
        {
            label->setAlignment(LabelAlignment(control));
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
            if (QWidget* focused = WidgetOf(form_->ActiveControl()))
                focused->setFocus(Qt::OtherFocusReason);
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
    else if (auto* label = qobject_cast<QLabel*>(widget))
    {
        label->setText(text);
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
    else if (auto* button = qobject_cast<QPushButton*>(widget))
    {
        button->setText(text);
    }
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
    {
        group->setTitle(text);
    }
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
    requestedClient_ = QSize(std::max(0, control.ClientWidth()), std::max(0, control.ClientHeight()));
    window_->resize(requestedClient_);
    window_->move(control.Left(), control.Top());
}

void TQtFormMirror::ApplyItems(TCustomComboBox& box, QWidget* widget)
{
    auto* combo = static_cast<QComboBox*>(widget);
    QStringList items;
    items.reserve(box.Items().Count());
    for (const std::string_view item : box.Items())
        items.push_back(ToQString(AnsiString(item)));
    QSignalBlocker blocker(combo);
    std::optional<QSignalBlocker> lineBlocker;
    if (combo->lineEdit() != nullptr)
        lineBlocker.emplace(combo->lineEdit());
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown.push_back(combo->itemText(i));
    // A list refilled item by item grows by one at a time.
    if (items.size() == shown.size() + 1 && items.mid(0, shown.size()) == shown)
        combo->addItem(items.back());
    else if (items != shown)
    {
        combo->clear();
        combo->addItems(items);
    }
    // Adding to an empty list selects the first item, clearing empties the
    // edit: both are the model's to say.
    combo->setCurrentIndex(box.ItemIndex());
    if (combo->isEditable())
        combo->setEditText(ToQString(box.Text()));
}

void TQtFormMirror::ApplyInput(TControl& control, QWidget* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
    {
        auto& model = static_cast<TCustomEdit&>(control);
        edit->setReadOnly(model.ReadOnly());
        if (auto* validator = dynamic_cast<TQtInputValidator*>(const_cast<QValidator*>(edit->validator())))
            validator->SetCharCase(model.CharCase());
    }
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
    {
        memo->setReadOnly(static_cast<TCustomEdit&>(control).ReadOnly());
    }
    else if (auto* combo = qobject_cast<QComboBox*>(widget); combo != nullptr && combo->isEditable())
    {
        auto& box = static_cast<TCustomComboBox&>(control);
        QLineEdit* line = combo->lineEdit();
        if (auto* validator = dynamic_cast<TQtInputValidator*>(const_cast<QValidator*>(line->validator())))
            validator->SetCharCase(box.CharCase());
        // Qt's own completer fills in the text as one types; ours only opens
        // the list.
        QCompleter* completer = nullptr;
        if (box.AutoDropDown())
        {
            completer = combo->findChild<QCompleter*>(QStringLiteral("listOpener"),
                                                      Qt::FindDirectChildrenOnly);
            if (completer == nullptr)
            {
                completer = new QCompleter(combo->model(), combo);
                completer->setObjectName(QStringLiteral("listOpener"));
                completer->setCompletionMode(QCompleter::PopupCompletion);
                completer->setCaseSensitivity(Qt::CaseInsensitive);
                completer->setFilterMode(Qt::MatchStartsWith);
            }
        }
        if (combo->completer() != completer)
            combo->setCompleter(completer);
    }
}

void TQtFormMirror::ApplyHint(const TControl& control, QWidget* widget)
{
    if (form_ != nullptr && widget != nullptr)
        widget->setToolTip(form_->ShowHint() ? ToQString(GetShortHint(control.Hint())) : QString());
}

void TQtFormMirror::GrowToSizeHint(TControl& control, QWidget* widget)
{
    // An edit's width hint is a default length, not what its text needs: it
    // grows in height only.
    const bool edit = dynamic_cast<TCustomEdit*>(&control) != nullptr &&
                      dynamic_cast<TCustomMemo*>(&control) == nullptr;
    const bool grows = edit || dynamic_cast<TButtonControl*>(&control) != nullptr ||
                       dynamic_cast<TCustomComboBox*>(&control) != nullptr;
    if (!grows)
        return;
    const QSize hint = widget->sizeHint();
    const int width = edit ? control.Width() : std::max(control.Width(), hint.width());
    const int height = std::max(control.Height(), hint.height());
    if (width != control.Width() || height != control.Height())
        control.SetBounds(control.Left(), control.Top(), width, height);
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
    const auto found = widgets_.find(&control);
    if (found == widgets_.end())
        return;
    QWidget* widget = found->second.data();
    widgets_.erase(found);
    controls_.erase(widget);
    if (widget != nullptr)
        QObject::disconnect(widget, nullptr, this, nullptr);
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
        TControl* control = ControlAt(watched);
        if (control == nullptr)
            return false;
        bool pressed = false;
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
    if (form_ != nullptr)
        GuardedCall(form_, [&] { form_->DropFiles(fsPaths); });
}

void TQtFormMirror::TabPressed(bool next)
{
    if (form_ != nullptr)
        GuardedCall(form_, [&] { form_->SelectNext(next); });
}
