#include "platform/WindowSystem.h"

#include <thread>

namespace
{
IDialogs* installedDialogs = nullptr;
IWindowSystem* installedWindowSystem = nullptr;
} // namespace

IDialogs* SetDialogs(IDialogs* dialogs) noexcept
{
    IDialogs* previous = installedDialogs;
    installedDialogs = dialogs;
    return previous;
}

IDialogs* InstalledDialogs() noexcept
{
    return installedDialogs;
}

IWindowSystem* SetWindowSystem(IWindowSystem* windowSystem) noexcept
{
    IWindowSystem* previous = installedWindowSystem;
    installedWindowSystem = windowSystem;
    return previous;
}

IWindowSystem* InstalledWindowSystem() noexcept
{
    return installedWindowSystem;
}

void WaitBusy(std::chrono::milliseconds wait)
{
    if (IWindowSystem* windows = InstalledWindowSystem())
        windows->WaitBusy(wait);
    else
        std::this_thread::sleep_for(wait);
}
