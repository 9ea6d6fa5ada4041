// Brisvane started as the program starts, with the start-up benchmark's hook
// installed once Qt's application object exists.
#include "Brisvane/Program.h"
#include "StartupIdle.h"
#include "platform/qt/QtWindowSystem.h"

int main(int argc, char* argv[])
{
    // A program that never becomes idle fails the benchmark instead of holding it.
    alarm(60);
    const int fd = ReportDescriptor(argc, argv);
    if (fd < 0)
        return 2;
    TQtWindowSystem windows(argv[0]);
    windows.OnInitialized = [fd] { new TStartupIdle(fd); };
    return RunProgram();
}
