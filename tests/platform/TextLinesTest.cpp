#include "platform/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

Lines WholeLines(std::string_view text)
{
    Lines lines;
    std::string_view line;
    for (TTextLines cut(text); cut.Next(line);)
        lines.emplace_back(line);
    return lines;
}

// Line ends are found sixteen bytes at a time: every line end kind at every
// place before, on and after a block's edge, the whole text and the text in
// two chunks cut anywhere giving the same lines.
TEST(TextLines, EveryLineEndIsFoundWhereverItFalls)
{
    for (const std::string end : {"\r\n", "\n", "\r"})
    {
        for (std::size_t length = 0; length <= 40; ++length)
        {
            const Lines expected = {std::string(length, 'x'), std::string(length % 7, 'y'), "z"};
            const std::string text = expected[0] + end + expected[1] + end + expected[2];
            SCOPED_TRACE(testing::PrintToString(end) + " after " + std::to_string(length));
            ASSERT_EQ(WholeLines(text), expected);
            for (std::size_t cut = 0; cut <= text.size(); ++cut)
            {
                Lines lines;
                const auto line = [&](std::string_view l) { lines.emplace_back(l); };
                TChunkLines chunks;
                chunks.Feed(std::string_view(text).substr(0, cut), line);
                chunks.Feed(std::string_view(text).substr(cut), line);
                chunks.Finish(line);
                ASSERT_EQ(lines, expected) << "cut at " << cut;
            }
        }
    }
}

} // namespace
