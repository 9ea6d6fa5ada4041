#pragma once
// Paths at the file-system boundary.
//
// A path held by the program is an AnsiString in the system code page. It
// reaches the file system only as an FsPath, in the file system's encoding
// (UTF-8 bytes). Two ways lead there:
//  - NativePath for a path the program composes from its own texts
//    ("\Meteo\", "setting.ini", Directory + FileName): every separator "\" becomes
//    "/", walking characters so that a CP932 trail byte 0x5C is kept;
//  - GivenPath for a path the user gives (typed, browsed, dropped): the bytes
//    are converted and nothing else changes.
// Both refuse a path that does not convert (nullopt): a substituted path could
// name another file.
#include "platform/CodePage.h"

#include <optional>
#include <string>

class FsPath
{
public:
    FsPath() = default;
    // bytes are already in the file system's encoding.
    explicit FsPath(std::string bytes) : bytes_(std::move(bytes)) {}

    const std::string& Bytes() const noexcept { return bytes_; }
    const char* CStr() const noexcept { return bytes_.c_str(); }
    bool Empty() const noexcept { return bytes_.empty(); }

    friend bool operator==(const FsPath&, const FsPath&) = default;

private:
    std::string bytes_;
};

// "\" to "/" by characters, no encoding change.
AnsiString WithSlashes(const AnsiString& composed);

// A path holding a NUL byte is refused too: the system call would see a
// shorter name.
std::optional<FsPath> NativePath(const AnsiString& composed) noexcept;
std::optional<FsPath> GivenPath(const AnsiString& given) noexcept;

// A file-system path back into the code page; nullopt when it does not convert.
std::optional<AnsiString> FromFsPath(const std::string& fsBytes) noexcept;
