#pragma once
// The start-up benchmark's hook in the programs it starts.
//
// A program is idle at the first moment after the first paint of its window
// when a pass of the event loop that waits for nothing delivers nothing: no
// posted event, no window-system event and no due timer is left. A timer that
// is not due yet, such as the blinking cursor of a focused edit, is what an
// idle window keeps, so it does not count. The check runs when the event
// loop is about to wait, outside any event's delivery.
//
// At that moment the font of the painted window is written to the descriptor
// that the benchmark gave, and the process ends at once, so that its CPU time
// is its start-up alone.
#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>
#include <unistd.h>

// The font as one text: QFont's own description, a line break, its families.
inline QString FontDescription(const QFont& font)
{
    return font.toString() + '\n' + font.families().join(';');
}

inline QFont FontFromDescription(const QString& description)
{
    const qsizetype cut = description.indexOf('\n');
    QFont font;
    font.fromString(description.left(cut));
    const QString families = cut < 0 ? QString() : description.mid(cut + 1);
    if (!families.isEmpty())
        font.setFamilies(families.split(';'));
    return font;
}

class TStartupIdle : public QObject
{
public:
    // Once the application object exists.
    explicit TStartupIdle(int fd) : fd_(fd)
    {
        QCoreApplication::instance()->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                &TStartupIdle::AboutToWait);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        ++delivered_;
        if (window_ == nullptr && event->type() == QEvent::Paint && watched->isWidgetType())
            window_ = static_cast<QWidget*>(watched)->window();
        return false;
    }

private:
    void AboutToWait()
    {
        if (window_ == nullptr || checking_)
            return;
        checking_ = true;
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        while (true)
        {
            const unsigned long before = delivered_;
            if (!dispatcher->processEvents(QEventLoop::AllEvents) && delivered_ == before)
                break;
        }
        const QByteArray report = FontDescription(window_->font()).toUtf8();
        if (write(fd_, report.constData(), report.size()) != report.size())
            _exit(2);
        _exit(0);
    }

    int fd_;
    QWidget* window_ = nullptr;
    unsigned long delivered_ = 0;
    bool checking_ = false;
};

// The descriptor named by the first argument; -1 without one.
inline int ReportDescriptor(int argc, char* argv[])
{
    if (argc < 2)
        return -1;
    try
    {
        return std::stoi(argv[1]);
    }
    catch (...)
    {
        return -1;
    }
}
