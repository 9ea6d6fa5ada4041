#include "platform/Sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace
{

std::string HexOf(const TSha256Digest& digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : digest)
    {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// The alphabet over and over, length bytes.
std::string Letters(std::size_t length)
{
    std::string text(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

// The standard's examples, and lengths on each side of where the padding
// takes a block of its own (56 bytes) and of the block's edge.
TEST(Sha256, GivesTheStandardsDigests)
{
    std::string everyByte;
    for (int i = 0; i < 3 * 256; ++i)
        everyByte += static_cast<char>(i % 256);
    const struct
    {
        std::string Text;
        const char* Digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
         "mnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {everyByte, "f3a25aa93aa2fbba28d79260535bbd6a5eb0fc1c24a8b0f04e12b484c1dfe363"},
        {Letters(55), "595615dbe4f0f407ae397d08b4c2cb870cb9b0e11937416f950c5160acf9c005"},
        {Letters(56), "784f623b787495078e93ff28a25b581df0584055a7e71d8cd90c454716b92f51"},
        {Letters(63), "5ca3e1ef5207490eac01a795e5cc94d59582a5118bf9534665c8668d87aa647c"},
        {Letters(64), "2fcd5a0d60e4c941381fcc4e00a4bf8be422c3ddfafb93c809e8d1e2bfffae8e"},
        {Letters(65), "1b3cd1877ab2f2f19f7be001722554f336cb799df0329de0bb4c118dc6abc06d"},
        {Letters(119), "faef67da856d6fd9c8d12f9ed0a4fefd3cf0ce085ab43e2907418d457e3c354b"},
        {Letters(120), "c9512b08619c19fbb503c7da6b46ef20301e5f7a7a5f43989182398536f5c5c8"},
        {Letters(128), "6c05be2c4268843ae47e68e611277ce62c02153f2f4d2e1e2a1a4b44f766cf74"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexOf(Sha256(c.Text)), c.Digest) << c.Text.size() << " bytes";
}

// Fed in three pieces cut anywhere, a text gives the digest of its whole.
TEST(Sha256, IsTheSameWhereverTheTextIsCut)
{
    const std::string text = Letters(150);
    const TSha256Digest whole = Sha256(text);
    for (std::size_t first = 0; first <= text.size(); ++first)
    {
        for (std::size_t second = first; second <= text.size(); second += 7)
        {
            TSha256 hash;
            const std::string_view view = text;
            hash.Add(view.substr(0, first));
            hash.Add(view.substr(first, second - first));
            hash.Add(view.substr(second));
            ASSERT_EQ(hash.Finish(), whole) << first << " " << second;
        }
    }
}

} // namespace
