#include "platform/TextLines.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

const char* FindLineBreak(const char* from, const char* to) noexcept
{
#if defined(__SSE2__)
    // Sixteen bytes at a time: a language file is mostly long lines.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; to - from >= 16; from += 16)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const int found =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        if (found != 0)
            return from + __builtin_ctz(static_cast<unsigned>(found));
    }
#endif
    for (; from < to; ++from)
    {
        if (*from == '\r' || *from == '\n')
            return from;
    }
    return to;
}

bool TTextLines::Next(std::string_view& line) noexcept
{
    if (pos_ >= text_.size())
    {
        line = {};
        return false;
    }
    const TLineCut cut = CutLineAt(text_, pos_);
    line = text_.substr(pos_, cut.Length);
    pos_ += cut.Length + cut.EndLength;
    return true;
}

void TChunkLines::Feed(std::string_view chunk,
                       const std::function<void(std::string_view line)>& line)
{
    std::size_t pos = 0;
    if (afterCr_ && !chunk.empty())
    {
        afterCr_ = false;
        if (chunk.front() == '\n')
            pos = 1; // the second half of a CR LF cut between two chunks
    }
    while (pos < chunk.size())
    {
        const TLineCut cut = CutLineAt(chunk, pos);
        if (cut.EndLength == 0)
        {
            pending_.append(chunk.substr(pos));
            return;
        }
        const std::string_view content = chunk.substr(pos, cut.Length);
        if (pending_.empty())
        {
            line(content);
        }
        else
        {
            pending_.append(content);
            line(pending_);
            pending_.clear();
        }
        pos += cut.Length + cut.EndLength;
        afterCr_ = pos == chunk.size() && chunk.back() == '\r';
    }
}

void TChunkLines::Finish(const std::function<void(std::string_view line)>& line)
{
    if (!pending_.empty())
        line(pending_);
    pending_.clear();
    afterCr_ = false;
}
