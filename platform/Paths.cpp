#include "platform/Paths.h"

#include <new>

namespace
{

// A NUL would cut the name short at the system call and so name another file.
std::optional<FsPath> ToFs(const std::string& text) noexcept
{
    try
    {
        if (text.find('\0') != std::string::npos)
            return std::nullopt;
        std::string bytes;
        if (!CodePageToUtf8(text, bytes))
            return std::nullopt;
        return FsPath(std::move(bytes));
    }
    catch (const std::bad_alloc&)
    {
        return std::nullopt;
    }
}

} // namespace

AnsiString WithSlashes(const AnsiString& composed)
{
    AnsiString result = composed;
    for (std::size_t pos = 0; pos < result.size();)
    {
        const std::size_t length = CharLengthAt(result, pos);
        if (length == 1 && result[pos] == '\\')
            result[pos] = '/';
        pos += length;
    }
    return result;
}

std::optional<FsPath> NativePath(const AnsiString& composed) noexcept
{
    try
    {
        return ToFs(WithSlashes(composed));
    }
    catch (const std::bad_alloc&)
    {
        return std::nullopt;
    }
}

std::optional<FsPath> GivenPath(const AnsiString& given) noexcept
{
    return ToFs(given);
}

std::optional<AnsiString> FromFsPath(const std::string& fsBytes) noexcept
{
    try
    {
        AnsiString text;
        if (!Utf8ToCodePage(fsBytes, text))
            return std::nullopt;
        return text;
    }
    catch (const std::bad_alloc&)
    {
        return std::nullopt;
    }
}
