#pragma once
// How the INI documents read names and values out of their lines and match
// names (the rules are those of IniDocument.h). A name is matched folded:
// ASCII letters that stand alone as characters made small, as AsciiLowerCase
// folds them. Where every byte is a character of its own, names are folded
// and compared eight bytes at a time.
#include "platform/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace IniNames
{

inline bool IsSpaceOrTab(char c) noexcept
{
    return c == ' ' || c == '\t';
}

// Neither byte is ever the second byte of a double-byte character, so the
// ends can be trimmed byte by byte.
std::string_view TrimBlanks(std::string_view text) noexcept;
std::string_view UpToNul(std::string_view text) noexcept;

// A section or key name as it is matched.
inline std::string_view BareName(std::string_view name) noexcept
{
    return TrimBlanks(UpToNul(name));
}

inline bool IsSectionLine(std::string_view trimmedLine) noexcept
{
    return !trimmedLine.empty() && trimmedLine.front() == '[';
}

// The bare name between "[" and the first "]" (or the line end); "]" is
// searched by characters, since it can be the second byte of a CP932
// character.
std::string_view SectionHeaderName(std::string_view trimmedLine, TCodePage codePage);

// The key of a line when it is a key line: its first byte other than a blank
// or tab is neither ";" nor "[", and it holds a "=". The key is what stands
// before the first "=", up to a NUL, without the blanks around it; equals,
// when given, receives where that "=" is.
std::optional<std::string_view> KeyOfLine(std::string_view line, std::size_t* equals = nullptr);

bool HoldsLineBreak(std::string_view text);

// The value of the key line whose "=" is at equals of text: up to the line
// end or a NUL, without the blanks around it.
std::string_view ValueBehind(std::string_view text, std::size_t equals);

// A value as Set writes it: CR dropped, LF as the two characters "\n".
std::string OneLineValue(std::string_view value);

// A name folded, without a heap block for any usual name. Folding keeps the
// number of bytes.
class TFoldedName
{
public:
    TFoldedName(std::string_view name, TCodePage codePage);
    TFoldedName(const TFoldedName&) = delete;
    TFoldedName& operator=(const TFoldedName&) = delete;

    std::string_view View() const noexcept { return view_; }

private:
    char inline_[64];
    std::string heap_;
    std::string_view view_;
};

// The index's hash of a folded name, and of a name folded under a code page.
std::uint64_t HashOfFolded(std::string_view folded);
std::uint64_t HashOfName(std::string_view name, TCodePage codePage);

// Whether name folds to folded; whether two names fold alike.
bool FoldsTo(std::string_view name, TCodePage codePage, std::string_view folded);
bool SameFolded(std::string_view a, std::string_view b, TCodePage codePage);

// Whether a key, under the code page of the text it stands in, matches a bare
// name asked for under the code page in force when it was asked.
bool SameKey(std::string_view key, TCodePage keyCodePage, std::string_view name,
             TCodePage nameCodePage);

// A print of a key of the text, never 0, the same for keys that match: the
// scan of a section takes a key as the first of its name while no key before
// it had its print. Letters fold here even as second bytes of CP932
// characters, which keys that match still share; distinct keys may share a
// print too, which only ends the scan.
std::uint64_t KeyPrint(std::string_view key);

// The prints of the keys that the scan of a section has read: open
// addressing over at most MaxPrints of them. Prints are not keyed, so a file
// can hold keys whose prints share their slots; the set refuses a print
// rather than look at more than MaxProbe others, which only ends the scan.
class TPrintSet
{
public:
    static constexpr std::size_t MaxPrints = 4096;
    static constexpr std::size_t MaxProbe = 32;

    // Puts a print in: false when it is in already, when the set is full or
    // when its probe would run past MaxProbe prints.
    bool Take(std::uint64_t print);

    // The slot that a print starts its probe at in a set of size slots (a
    // power of two).
    static std::size_t HomeSlot(std::uint64_t print, std::size_t size) noexcept
    {
        return static_cast<std::size_t>(print >> 17) & (size - 1);
    }

    // How many prints every Take so far has looked at, for tests.
    std::size_t Probes() const noexcept { return probes_; }

private:
    std::vector<std::uint64_t> slots_; // 0: free
    std::size_t count_ = 0;
    std::size_t probes_ = 0;
};

} // namespace IniNames
