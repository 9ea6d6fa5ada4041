#pragma once
// Files dropped onto a form from the desktop.
//
// The window backend hands the dropped paths, in the file system's encoding,
// to TCustomForm::DropFiles; the form's WMDropFiles reads them through the drop
// handle. Each path is given whole, however long.
#include "platform/CodePage.h"

#include <optional>
#include <string>
#include <vector>

class TCustomForm;

class TDropFiles
{
public:
    explicit TDropFiles(std::vector<std::string> fsPaths) : paths_(std::move(fsPaths)) {}

private:
    friend unsigned DragQueryFileCount(const TDropFiles* drop) noexcept;
    friend std::optional<AnsiString> DragQueryFile(const TDropFiles* drop, unsigned index);
    friend void DragFinish(TDropFiles* drop) noexcept;

    std::vector<std::string> paths_;
};

using HDROP = TDropFiles*;

struct TWMDropFiles
{
    HDROP Drop = nullptr;
};

// Whether the form takes dropped files.
void DragAcceptFiles(TCustomForm* form, bool accept) noexcept;
unsigned DragQueryFileCount(const TDropFiles* drop) noexcept;
// The whole path of file index in the code page; nullopt when it does not
// convert or index is past the files.
std::optional<AnsiString> DragQueryFile(const TDropFiles* drop, unsigned index);
// Releases the paths; the drop then holds no file.
void DragFinish(TDropFiles* drop) noexcept;
