#pragma once
// The one rule by which texts are cut into lines: a line ends at CR LF, at LF
// or at a lone CR, and a line end after the last line adds no line. The
// string lists, the INI documents, the Meteonorm monthly reader and the
// country list cut by CutLineAt: TTextLines over a text held whole,
// TChunkLines over a text that comes in chunks (a file read chunk by chunk),
// which gives the same lines wherever the text is cut. (The hourly weather
// readers take lines as a text stream does, where a lone CR ends nothing:
// that is a rule of their own.)
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The first CR or LF in [from, to), or to. Reads no byte outside the range.
const char* FindLineBreak(const char* from, const char* to) noexcept;

struct TLineCut
{
    std::size_t Length;    // the line without its line end
    std::size_t EndLength; // 2 for CR LF, 1 for CR or LF, 0 when the text ends first
};

// The line that starts at pos of text (pos < text.size()).
inline TLineCut CutLineAt(std::string_view text, std::size_t pos) noexcept
{
    const char* const begin = text.data() + pos;
    const char* const end = text.data() + text.size();
    const char* const lineBreak = FindLineBreak(begin, end);
    const auto length = static_cast<std::size_t>(lineBreak - begin);
    if (lineBreak == end)
        return TLineCut{length, 0};
    return TLineCut{length,
                    *lineBreak == '\r' && lineBreak + 1 < end && lineBreak[1] == '\n' ? 2u : 1u};
}

// The lines of a text held whole, as views.
class TTextLines
{
public:
    explicit TTextLines(std::string_view text) noexcept : text_(text) {}
    // False, with line empty, when no line is left.
    bool Next(std::string_view& line) noexcept;

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The same lines of a text that comes in chunks: each line is handed to line
// as soon as its end has come, and the last one, without a line end, by
// Finish. A line lives until the next call.
class TChunkLines
{
public:
    void Feed(std::string_view chunk, const std::function<void(std::string_view line)>& line);
    void Finish(const std::function<void(std::string_view line)>& line);

private:
    std::string pending_;  // the start of a line that has not ended yet
    bool afterCr_ = false; // the last chunk ended with CR: a LF now ends nothing
};
