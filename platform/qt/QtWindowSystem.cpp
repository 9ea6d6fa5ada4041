#include "platform/qt/QtWindowSystem.h"

#include "platform/Assert.h"
#include "platform/Files.h"
#include "platform/Forms.h"
#include "platform/ResString.h"
#include "platform/qt/QtFormMirror.h"
#include "platform/qt/QtStyle.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLibraryInfo>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTextLayout>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

namespace
{

class TQtDeviceContext : public IDeviceContext
{
public:
    TSize TextExtent(const AnsiString& line, const TFont& font) override
    {
        const QFontMetrics metrics(ToQFont(font));
        return {metrics.horizontalAdvance(ToQString(line)), metrics.height()};
    }
};

class TQtTextMeasurer : public ITextMeasurer
{
public:
    std::unique_ptr<IDeviceContext> AcquireContext() override
    {
        return std::make_unique<TQtDeviceContext>();
    }
};

// The width of the text in a label: its contents, less its margin and
// indent, as QLabel lays out left-aligned text.
int TextWidthIn(const QLabel& label)
{
    int width = label.contentsRect().width() - 2 * label.margin();
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label.margin();
    return width - std::max(indent, 0);
}

// A paragraph wrapped at a width, as a label wraps it: how many lines, and
// the last one.
struct TWrapped
{
    int Lines = 0;
    QString Last;
    qreal LastWidth = 0;
};

TWrapped WrappedAt(const QString& paragraph, const QFont& font, int width)
{
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    TWrapped wrapped;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
    {
        line.setLineWidth(width);
        ++wrapped.Lines;
        wrapped.Last = paragraph.mid(line.textStart(), line.textLength());
        wrapped.LastWidth = line.naturalTextWidth();
    }
    layout.endLayout();
    return wrapped;
}

// One letter at most: what is left of a line on its own reads as a mistake.
bool Alone(const QString& line)
{
    const auto letters = std::count_if(line.begin(), line.end(),
                                       [](QChar c) { return c.isLetterOrNumber(); });
    return letters <= 1;
}

// What the user does with the pointer, the keys and drops.
bool IsUserInput(const QEvent& event)
{
    switch (event.type())
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    // Not taken: the source sees the drop refused.
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Input that reaches a box before it is painted was meant for what was on
// the screen: a Return typed after the click that brought the box must not
// answer it unseen.
class TUnseenInput : public QObject
{
public:
    explicit TUnseenInput(QWidget& box) : box_(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!IsUserInput(*event))
            return false;
        if (watched == box_.windowHandle())
            return true;
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget != nullptr && widget->window() == &box_;
    }

private:
    QWidget& box_;
};

// A message box that takes no input before it is painted, and whose text
// leaves no character alone on its last line.
class TQtMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event); // sizes the box, not yet on the screen
        if (!painted_)
            qApp->installEventFilter(&unseen_);
        FitTheText();
    }

    void paintEvent(QPaintEvent* event) override
    {
        QMessageBox::paintEvent(event);
        if (!painted_)
            qApp->removeEventFilter(&unseen_);
        painted_ = true;
    }

private:
    // Qt wraps a message at a fixed width; Japanese breaks between any two
    // characters, so a text a little longer than a line leaves its last
    // character, with the full stop, alone below it. The box then grows by
    // what takes that line into the one above.
    void FitTheText()
    {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label == nullptr || !label->wordWrap())
            return;
        const QString paragraph = label->text().section(QLatin1Char('\n'), -1);
        const int width = TextWidthIn(*label);
        const TWrapped wrapped = WrappedAt(paragraph, label->font(), width);
        if (wrapped.Lines < 2 || !Alone(wrapped.Last.trimmed()))
            return;
        // The least widening that takes a line away: no more than the last
        // line and a blank.
        const int most = static_cast<int>(std::ceil(wrapped.LastWidth)) +
                         label->fontMetrics().horizontalAdvance(QLatin1Char(' ')) + 1;
        int wider = 1;
        while (WrappedAt(paragraph, label->font(), width + wider).Lines == wrapped.Lines)
        {
            if (++wider > most)
                return;
        }
        const int before = this->width();
        label->setMinimumWidth(label->width() + wider);
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &request);
        // Centred where it was placed.
        move(x() - (this->width() - before) / 2, y());
    }

    TUnseenInput unseen_{*this};
    bool painted_ = false;
};

void ReportInMessageBox(const char* report)
{
    TQtMessageBox box(QMessageBox::Critical, ToQString(Application->Title()),
                      ToQString(report), QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    box.addButton(ToQString(LoadResString(&Consts::SMsgDlgOK)), QMessageBox::AcceptRole);
    box.exec();
}

QMessageBox::Icon IconOf(TMsgDlgType type)
{
    switch (type)
    {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

// Empty when there is none.
QString DocumentsFolderForQt()
{
    const auto folder = GivenPath(DocumentsFolder());
    return folder ? FsBytesToQString(folder->Bytes()) : QString();
}

// Qt's side bar opens at a fixed width, which cuts longer names of its
// places ("Documents" among them). It gets room for the longest, and for a
// scroll bar when the places are many, up to a third of the dialog, so that
// the list of files keeps the most.
void WidenTheSideBar(QFileDialog& dialog)
{
    auto* bar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    if (bar == nullptr || bar->model() == nullptr)
        return;
    int entries = bar->sizeHintForColumn(0) + 2 * bar->frameWidth();
    if (bar->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        entries += bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    bar->setMinimumWidth(std::min(entries, dialog.width() / 3));
}

// The user's input while the program is busy: dropped before any object
// sees it. Once a dialog is up, Qt's modality keeps input from the windows it
// blocks, and the dialog takes its own.
class TInputGate : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (QApplication::activeModalWidget() != nullptr)
            return false;
        if (IsUserInput(*event))
            return true;
        if (event->type() != QEvent::Close)
            return false;
        // The window system's request reaches the window first; a popup
        // that Qt closes is none of the user's.
        if (watched->isWindowType())
            return true;
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget != nullptr && widget->isWindow() && widget->windowType() != Qt::Popup;
    }
};

QMessageBox::ButtonRole RoleOf(int result)
{
    switch (result)
    {
    case mrCancel:
        return QMessageBox::RejectRole;
    case mrYes:
        return QMessageBox::YesRole;
    case mrNo:
        return QMessageBox::NoRole;
    default:
        return QMessageBox::AcceptRole;
    }
}

} // namespace

TQtWindowSystem::TQtWindowSystem(std::string programName)
    : programName_(std::move(programName)), previousWindowSystem_(SetWindowSystem(this)),
      previousDialogs_(SetDialogs(this))
{
}

TQtWindowSystem::~TQtWindowSystem()
{
    mirrors_.clear();
    inputGate_.reset();
    if (measurer_)
    {
        SetTextMeasurer(previousMeasurer_);
        SetAssertionReporter(previousReporter_);
    }
    application_.reset();
    SetDialogs(previousDialogs_);
    SetWindowSystem(previousWindowSystem_);
}

void TQtWindowSystem::Initialize()
{
    if (application_)
        return;
    argv_[0] = programName_.data();
    application_ = std::make_unique<QApplication>(argc_, argv_);
    // Before any widget exists, so that none is polished twice.
    QApplication::setStyle(new TQtStyle(QApplication::style()));
    // Qt's dialogs and lists read as the forms do, at their own size.
    QApplication::setFont(WithTheFormsFaces(QApplication::font()));
    // Closing the main form ends the loop, not Qt's count of windows.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's own dialogs in the user's language, as the catalogue's texts are.
    auto* qtTexts = new QTranslator(application_.get());
    if (qtTexts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts);
    measurer_ = std::make_unique<TQtTextMeasurer>();
    previousMeasurer_ = SetTextMeasurer(measurer_.get());
    previousReporter_ = SetAssertionReporter(&ReportInMessageBox);
    if (OnInitialized)
        OnInitialized();
}

void TQtWindowSystem::ShowForm(TCustomForm& form)
{
    Initialize();
    auto found = mirrors_.find(&form);
    if (found == mirrors_.end())
        found = mirrors_.emplace(&form, std::make_unique<TQtFormMirror>(*this, form)).first;
    found->second->Show();
}

void TQtWindowSystem::RunMessageLoop()
{
    if (!application_ || quit_)
        return;
    QApplication::exec();
}

void TQtWindowSystem::Quit()
{
    quit_ = true;
    if (application_)
        QCoreApplication::quit();
}

void TQtWindowSystem::ShowCursor(TCursor cursor)
{
    if (!application_ || (cursor == crHourGlass) == busy_)
        return;
    busy_ = cursor == crHourGlass;
    if (busy_)
    {
        inputGate_ = std::make_unique<TInputGate>();
        qApp->installEventFilter(inputGate_.get());
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The program may not return to its event loop for a while: the
        // display gets the pointer now. Processing events flushes the
        // connection to it; the user's input waits in its queue.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    // All that came while busy, and what the display has not sent yet, goes
    // to the gate: input that found the program busy is dropped, not
    // replayed into the message that follows.
    QGuiApplication::sync();
    QGuiApplication::restoreOverrideCursor();
    qApp->removeEventFilter(inputGate_.get());
    inputGate_.reset();
}

void TQtWindowSystem::WaitBusy(std::chrono::milliseconds wait)
{
    if (!application_ || !busy_)
    {
        std::this_thread::sleep_for(wait);
        return;
    }
    const QDeadlineTimer deadline(wait, Qt::PreciseTimer);
    // Ends the wait for events when the time is up.
    QTimer alarm;
    alarm.setTimerType(Qt::PreciseTimer);
    alarm.setSingleShot(true);
    for (qint64 left = deadline.remainingTime(); left > 0; left = deadline.remainingTime())
    {
        alarm.start(static_cast<int>(std::min<qint64>(left, std::numeric_limits<int>::max())));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    }
}

QWidget* TQtWindowSystem::WidgetOf(const TControl* control) const
{
    for (const auto& [form, mirror] : mirrors_)
    {
        if (QWidget* widget = mirror->WidgetOf(control))
            return widget;
    }
    return nullptr;
}

void TQtWindowSystem::MirrorGone(TCustomForm* form)
{
    mirrors_.erase(form);
}

QWidget* TQtWindowSystem::ActiveWindow() const
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (const auto& [form, mirror] : mirrors_)
    {
        if (mirror->Window() != nullptr && mirror->Window()->isVisible())
            return mirror->Window();
    }
    return nullptr;
}

int TQtWindowSystem::ShowMessageBox(const TMessageBoxRequest& request)
{
    Initialize();
    TQtMessageBox box(IconOf(request.Type), ToQString(request.Title), ToQString(request.Text),
                      QMessageBox::NoButton, ActiveWindow());
    box.setTextFormat(Qt::PlainText);
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    for (const TMessageBoxButton& button : request.Buttons)
        buttons.emplace_back(box.addButton(ToQString(button.Caption), RoleOf(button.Result)),
                             button.Result);
    if (!buttons.empty())
        box.setDefaultButton(static_cast<QPushButton*>(buttons.front().first));
    if (OnModal)
        OnModal(box);
    box.exec();
    for (const auto& [button, result] : buttons)
    {
        if (box.clickedButton() == button)
            return result;
    }
    return mrCancel;
}

bool TQtWindowSystem::ExecuteOpenDialog(TOpenDialog& dialog)
{
    Initialize();
    QFileDialog fileDialog(ActiveWindow(), ToQString(LoadResString(&Consts::SOpenFileTitle)));
    fileDialog.setOption(QFileDialog::DontUseNativeDialog);
    fileDialog.setAcceptMode(QFileDialog::AcceptOpen);
    fileDialog.setFileMode(QFileDialog::AnyFile);
    fileDialog.setFilter(fileDialog.filter() & ~QDir::CaseSensitive);

    QStringList filters;
    for (const TFilterPair& pair : SplitFilter(dialog.Filter()))
    {
        QStringList masks;
        for (const AnsiString& mask : pair.Masks)
            masks.push_back(ToQString(mask));
        if (masks.isEmpty())
            masks.push_back(QStringLiteral("*"));
        filters.push_back(ToQString(pair.Description) + QStringLiteral(" (") +
                          masks.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    if (!filters.isEmpty())
    {
        fileDialog.setNameFilters(filters);
        const int index = dialog.FilterIndex() - 1;
        fileDialog.selectNameFilter(filters.at(index >= 0 && index < filters.size() ? index : 0));
    }
    // In the folder of the file named, else in the documents: never in the
    // current folder, which is the program's.
    const QString documents = DocumentsFolderForQt();
    QString startFolder = documents;
    QString startName;
    if (const auto start = GivenPath(dialog.FileName()); start && !start->Empty())
    {
        const QString named = FsBytesToQString(start->Bytes());
        const QFileInfo file(named);
        if (named.contains(QLatin1Char('/')) && file.absoluteDir().exists())
            startFolder = file.absolutePath();
        startName = file.fileName();
    }
    if (!startFolder.isEmpty())
        fileDialog.setDirectory(startFolder);
    if (!startName.isEmpty())
        fileDialog.selectFile(startName);
    if (!documents.isEmpty())
    {
        QList<QUrl> places = fileDialog.sidebarUrls();
        const QUrl documentsUrl = QUrl::fromLocalFile(documents);
        if (!places.contains(documentsUrl))
            places.push_back(documentsUrl);
        fileDialog.setSidebarUrls(places);
    }
    WidenTheSideBar(fileDialog);

    // What the dialog accepted, not what its view shows once it has closed:
    // the file model may still be changing the selection by then.
    QStringList chosen;
    QObject::connect(&fileDialog, &QFileDialog::filesSelected, &fileDialog,
                     [&chosen](const QStringList& files) { chosen = files; });
    if (OnModal)
        OnModal(fileDialog);
    if (fileDialog.exec() != QDialog::Accepted || chosen.isEmpty())
        return false;
    // A name the code page cannot hold is not taken: it would name another file.
    const std::optional<AnsiString> path = FromFsPath(QStringToFsBytes(chosen.front()));
    if (!path)
        return false;
    dialog.SetFileName(*path);
    if (const auto used = filters.indexOf(fileDialog.selectedNameFilter()); used >= 0)
        dialog.SetFilterIndex(static_cast<int>(used) + 1);
    return true;
}
