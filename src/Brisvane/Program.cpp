#include "Brisvane/Program.h"

#include "Brisvane/MainForm.h"
#include "platform/Files.h"
#include "platform/Forms.h"
#include "platform/Paths.h"

int WinMain()
{
    try
    {
        // The translation object has read its files already, relative to the
        // folder the program was started from.
        if (const auto folder = GivenPath(ProgramFolder()); folder && !folder->Empty())
            SetCurrentDir(*folder);
        Application->Initialize();
        Application->MainFormOnTaskBar = true;
        Application->CreateForm(FormMain);
        Application->Run();
    }
    catch (...)
    {
        try
        {
            Application->HandleException(nullptr);
        }
        catch (...)
        {
            // Nothing is left to show it with.
        }
    }
    return 0;
}

int RunProgram()
{
    const int result = WinMain();
    Application->DestroyComponents();
    return result;
}
