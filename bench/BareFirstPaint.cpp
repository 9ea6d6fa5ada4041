// The floor of the start-up benchmark: a bare Qt program showing one window
// with one label holding a Japanese text.
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    const int fd = FirstPaintDescriptor(argc, argv);
    if (fd < 0)
        return 2;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    application.installEventFilter(new TFirstPaint(fd, [] { QCoreApplication::quit(); }));
    QWidget window;
    QLabel label(QString::fromUtf8("気象データをインポートします"), &window);
    window.resize(484, 292);
    window.show();
    return QApplication::exec();
}
