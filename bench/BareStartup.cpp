// The floor of the start-up benchmark: a bare Qt Widgets program showing one
// window with one label holding a Japanese text, in the font that the
// benchmark read from Brisvane's window (the second argument).
#include "StartupIdle.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    // A program that never becomes idle fails the benchmark instead of holding it.
    alarm(60);
    const int fd = ReportDescriptor(argc, argv);
    if (fd < 0)
        return 2;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    new TStartupIdle(fd);
    QWidget window;
    if (argc > 2)
        window.setFont(FontFromDescription(QString::fromUtf8(argv[2])));
    QLabel label(QString::fromUtf8("気象データをインポートします"), &window);
    window.resize(484, 292);
    window.show();
    return QApplication::exec();
}
