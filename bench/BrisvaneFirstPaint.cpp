// Brisvane started as the program starts, with the first-paint hook of the
// start-up benchmark installed once Qt's application object exists.
#include "FirstPaint.h"
#include "Program.h"
#include "platform/Forms.h"
#include "platform/qt/QtWindowSystem.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    const int fd = FirstPaintDescriptor(argc, argv);
    if (fd < 0)
        return 2;
    TQtWindowSystem windows(argv[0]);
    windows.OnInitialized = [fd]
    {
        qApp->installEventFilter(new TFirstPaint(fd, [] {
            if (TCustomForm* main = Application->MainForm())
                main->Close();
        }));
    };
    return RunProgram();
}
