#pragma once
// Forces the system code page for a scope and restores the one before.
#include "platform/CodePage.h"

namespace testing_support
{

class ScopedCodePage
{
public:
    explicit ScopedCodePage(TCodePage codePage) noexcept : previous_(SystemCodePage())
    {
        SetSystemCodePage(codePage);
    }
    ~ScopedCodePage() { SetSystemCodePage(previous_); }
    ScopedCodePage(const ScopedCodePage&) = delete;
    ScopedCodePage& operator=(const ScopedCodePage&) = delete;

private:
    TCodePage previous_;
};

} // namespace testing_support
