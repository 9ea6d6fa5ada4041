#pragma once
// The start-up benchmark's hook in the programs it starts: the first paint
// of a window is written as one byte to the descriptor the benchmark gave on
// the command line, and then the program is asked to end.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <functional>
#include <string>
#include <unistd.h>

class TFirstPaint : public QObject
{
public:
    TFirstPaint(int fd, std::function<void()> end) : fd_(fd), end_(std::move(end)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType())
        {
            seen_ = true;
            const char byte = 1;
            if (write(fd_, &byte, 1) != 1)
                _exit(2);
            close(fd_);
            QTimer::singleShot(0, end_);
        }
        return false;
    }

private:
    int fd_;
    std::function<void()> end_;
    bool seen_ = false;
};

// The descriptor named by the first argument; -1 without one.
inline int FirstPaintDescriptor(int argc, char* argv[])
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
