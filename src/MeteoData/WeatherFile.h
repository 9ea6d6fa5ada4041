#pragma once
// What the weather-file readers share: one read of the file the user gave,
// and the lines of what was read.
#include "platform/CodePage.h"

#include <string>
#include <string_view>

namespace Meteo
{

// The whole file at path, opened as the user gave it. False, with buffer
// empty, for a path that does not convert, a missing or unreadable file,
// anything but a regular file, and a file beyond the reading limit.
bool LoadWeatherFile(const AnsiString& path, std::string& buffer);

// What Read(path) of every reader does: the whole file (LoadWeatherFile), then
// parse of its bytes. False when the file cannot be read, else what parse
// answers.
template <class TParse> bool ReadWeatherFile(const AnsiString& path, TParse parse)
{
    std::string buffer;
    return LoadWeatherFile(path, buffer) && parse(std::string_view(buffer));
}

// Lines as a text stream reads them: a line ends at a line feed, and a
// carriage return right before it belongs to the line end; a lone carriage
// return stays in its line. A last line without a line feed is still read;
// nothing follows a final line feed.
class TLineReader
{
public:
    explicit TLineReader(std::string_view text) noexcept : rest_(text) {}

    // False, with line empty, when no line is left.
    bool Next(std::string_view& line) noexcept
    {
        if (rest_.empty())
        {
            line = {};
            return false;
        }
        const std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos)
        {
            line = rest_;
            rest_ = {};
            return true;
        }
        line = rest_.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        rest_.remove_prefix(end + 1);
        return true;
    }

    // What has not been read yet.
    std::string_view Rest() const noexcept { return rest_; }

private:
    std::string_view rest_;
};

} // namespace Meteo
