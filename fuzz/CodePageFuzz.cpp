// Walking, cutting, folding and converting arbitrary bytes under both code
// pages: characters tile the text, cuts end on boundaries, and a converted
// text converts back.
#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void Exercise(const std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const std::size_t length = CharLengthAt(text, pos);
        Check(length >= 1 && pos + length <= text.size());
        Check(IsSingleByteCharAt(text, pos) == (length == 1));
        pos += length;
    }
    if (!text.empty())
        Check(LastCharStart(text) < text.size());

    for (std::size_t limit = 0; limit <= text.size(); limit += 1 + limit / 2)
    {
        const std::string cut = CutToBytes(text, limit);
        Check(cut.size() <= limit && text.compare(0, cut.size(), cut) == 0);
        Check(cut.size() == text.size() || cut.size() + CharLengthAt(text, cut.size()) > limit);
    }

    const std::string upper = AsciiUpperCase(text);
    Check(upper.size() == text.size() && SameTextAscii(upper, text));
    Check(SameTextAscii(AsciiLowerCase(text), text));
    Check(WithSlashes(text).size() == text.size());

    std::string utf8;
    if (CodePageToUtf8(text, utf8))
    {
        std::string back;
        Check(Utf8ToCodePage(utf8, back));
        std::string again;
        Check(CodePageToUtf8(back, again) && again == utf8);
    }
    if (const auto path = NativePath(text))
        Check(path->Bytes().find('\0') == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    SetSystemCodePage(TCodePage::Cp932);
    Exercise(text);
    SetSystemCodePage(TCodePage::Utf8);
    Exercise(text);
    return 0;
}
