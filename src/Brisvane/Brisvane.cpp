// Brisvane: imports weather files into the suite's user weather database.
#include "Brisvane/Program.h"
#include "platform/qt/QtWindowSystem.h"

// No arguments are taken; Qt gets the program's name only.
int main(int argc, char* argv[])
{
    TQtWindowSystem windows(argc > 0 && argv[0] != nullptr ? argv[0] : "brisvane");
    return RunProgram();
}
