#include "platform/WindowSystem.h"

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
