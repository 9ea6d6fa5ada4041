#include "platform/ShellApi.h"

#include "platform/Forms.h"
#include "platform/Paths.h"

void DragAcceptFiles(TCustomForm* form, bool accept) noexcept
{
    if (form != nullptr)
        form->acceptsDroppedFiles_ = accept;
}

unsigned DragQueryFileCount(const TDropFiles* drop) noexcept
{
    return drop == nullptr ? 0 : static_cast<unsigned>(drop->paths_.size());
}

std::optional<AnsiString> DragQueryFile(const TDropFiles* drop, unsigned index)
{
    if (drop == nullptr || index >= drop->paths_.size())
        return std::nullopt;
    return FromFsPath(drop->paths_[index]);
}

void DragFinish(TDropFiles* drop) noexcept
{
    if (drop != nullptr)
    {
        drop->paths_.clear();
        drop->paths_.shrink_to_fit();
    }
}
