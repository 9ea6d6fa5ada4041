#pragma once
// Event handlers and the one place where their exceptions stop.
//
// Every handler call, whether a gesture, a message or the program starts it,
// goes through GuardedCall: an exception that escapes the handler is handed to
// the application object's HandleException, and the run goes on.
#include <functional>
#include <utility>

class TComponent;

using TNotifyEvent = std::function<void(TComponent* sender)>;

// Hands the exception being handled to Application->HandleException. Only
// inside a catch block. Never throws: a failing display is dropped.
void HandleEventException(TComponent* sender) noexcept;

// Runs body; false when an exception escaped it (and was handled).
template <class TBody> bool GuardedCall(TComponent* sender, TBody&& body) noexcept
{
    try
    {
        std::forward<TBody>(body)();
        return true;
    }
    catch (...)
    {
        HandleEventException(sender);
        return false;
    }
}

// Calls handler, when set, with sender. A copy is called, so a handler may
// replace its own event while it runs.
inline bool DispatchEvent(const TNotifyEvent& handler, TComponent* sender) noexcept
{
    if (!handler)
        return true;
    return GuardedCall(sender,
                       [&]
                       {
                           const TNotifyEvent call = handler;
                           call(sender);
                       });
}
