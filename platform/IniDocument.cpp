#include "platform/IniDocument.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace
{

bool IsSpaceOrTab(char c)
{
    return c == ' ' || c == '\t';
}

// Neither byte is ever the second byte of a double-byte character, so the
// ends can be trimmed byte by byte.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsSpaceOrTab(text.front()))
    {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpaceOrTab(text.back()))
    {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view UpToNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

// A section or key name as it is matched.
std::string_view BareName(std::string_view name)
{
    return TrimBlanks(UpToNul(name));
}

bool IsSectionLine(std::string_view trimmedLine)
{
    return !trimmedLine.empty() && trimmedLine.front() == '[';
}

// The name between "[" and the first "]" (or the line end); "]" is searched by
// characters, since it can be the second byte of a CP932 character.
// Below 0x80 a byte is a character of its own in both code pages.
std::size_t CharLength(std::string_view text, std::size_t pos, TCodePage codePage)
{
    return static_cast<unsigned char>(text[pos]) < 0x80 ? 1 : CharLengthAt(text, pos, codePage);
}

std::string_view SectionHeaderName(std::string_view trimmedLine, TCodePage codePage)
{
    std::size_t pos = 1;
    while (pos < trimmedLine.size() && trimmedLine[pos] != ']')
    {
        pos += CharLength(trimmedLine, pos, codePage);
    }
    return BareName(trimmedLine.substr(1, pos - 1));
}

// The key of a line that holds one: before the first "=".
std::string_view KeyName(std::string_view trimmedLine)
{
    return BareName(trimmedLine.substr(0, trimmedLine.find('=')));
}

// The key of the key line that starts at pos of text, looking no further
// than its "="; nullopt for any other line.
std::optional<std::string_view> KeyOfLine(std::string_view text, std::size_t pos)
{
    std::size_t end = pos;
    while (end < text.size() && text[end] != '=' && text[end] != '\r' && text[end] != '\n')
        ++end;
    if (end == text.size() || text[end] != '=')
        return std::nullopt;
    const std::string_view before = text.substr(pos, end - pos);
    const std::size_t first = before.find_first_not_of(" \t");
    if (first != std::string_view::npos && (before[first] == ';' || before[first] == '['))
        return std::nullopt;
    return BareName(before);
}

bool IsKeyLine(std::string_view trimmedLine)
{
    return !trimmedLine.empty() && trimmedLine.front() != ';' && !IsSectionLine(trimmedLine) &&
           trimmedLine.find('=') != std::string_view::npos;
}

bool HoldsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// The value of a key line: behind the first "=", up to a NUL, trimmed.
std::string_view EntryValue(std::string_view line)
{
    return TrimBlanks(UpToNul(line.substr(line.find('=') + 1)));
}

std::string OneLineValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (const char c : value)
    {
        if (c == '\r')
        {
            continue;
        }
        if (c == '\n')
        {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

char FoldLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The bytes of a name as AsciiLowerCase folds it under a code page, one at a
// time.
class TFoldedBytes
{
public:
    TFoldedBytes(std::string_view name, TCodePage codePage) : name_(name), codePage_(codePage) {}

    bool Next(char& c)
    {
        if (pos_ >= name_.size())
            return false;
        if (left_ == 0)
        {
            left_ = CharLength(name_, pos_, codePage_);
            single_ = left_ == 1;
        }
        c = single_ ? FoldLower(name_[pos_]) : name_[pos_];
        ++pos_;
        --left_;
        return true;
    }

private:
    std::string_view name_;
    TCodePage codePage_;
    std::size_t pos_ = 0;
    std::size_t left_ = 0;
    bool single_ = true;
};

// The name as it is matched under the system code page: AsciiLowerCase.
std::string Folded(std::string_view name)
{
    std::string folded;
    folded.reserve(name.size());
    TFoldedBytes bytes(name, SystemCodePage());
    for (char c = 0; bytes.Next(c);)
        folded += c;
    return folded;
}

// Section names and keys hash apart; a key's hash starts from its section.
constexpr std::uint32_t SectionSeed = 2166136261u;

std::uint32_t KeySeed(std::uint32_t section)
{
    return (section * 2654435761u) ^ 0x9E3779B9u;
}

std::uint32_t Step(std::uint32_t hash, char c)
{
    return (hash ^ static_cast<unsigned char>(c)) * 16777619u;
}

std::uint32_t Finish(std::uint32_t hash)
{
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    hash *= 0xC2B2AE35u;
    return hash ^ (hash >> 16);
}

std::uint32_t FoldedHash(std::string_view name, TCodePage codePage, std::uint32_t seed)
{
    TFoldedBytes bytes(name, codePage);
    for (char c = 0; bytes.Next(c);)
        seed = Step(seed, c);
    return Finish(seed);
}

// The hash of a name folded already.
std::uint32_t PlainHash(std::string_view folded, std::uint32_t seed)
{
    for (const char c : folded)
        seed = Step(seed, c);
    return Finish(seed);
}

bool FoldsTo(std::string_view name, TCodePage codePage, std::string_view folded)
{
    TFoldedBytes bytes(name, codePage);
    std::size_t at = 0;
    for (char c = 0; bytes.Next(c); ++at)
    {
        if (at == folded.size() || folded[at] != c)
            return false;
    }
    return at == folded.size();
}

bool SameFolded(std::string_view a, std::string_view b, TCodePage codePage)
{
    TFoldedBytes left(a, codePage);
    TFoldedBytes right(b, codePage);
    char l = 0;
    char r = 0;
    while (true)
    {
        const bool more = left.Next(l);
        if (more != right.Next(r))
            return false;
        if (!more)
            return true;
        if (l != r)
            return false;
    }
}

// Lines of text from pos on: content and line end as the file has them.
struct TLineCut
{
    std::size_t Begin;
    std::size_t Length;
    std::size_t EndLength; // 0 only on the last line of a file
};

// Where the line from pos ends: at the first CR or LF, else at the end.
std::size_t LineEnd(std::string_view text, std::size_t pos) noexcept
{
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n')
        ++pos;
    return pos;
}

TLineCut CutLine(std::string_view text, std::size_t pos)
{
    const std::size_t end = LineEnd(text, pos);
    if (end == text.size())
        return TLineCut{pos, text.size() - pos, 0};
    const std::size_t endLength = (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1;
    return TLineCut{pos, end - pos, endLength};
}

std::optional<std::string> UnquotedValue(const TIniDocument* document, const char* section,
                                         const char* key)
{
    if (document == nullptr || section == nullptr || key == nullptr)
    {
        return std::nullopt;
    }
    std::optional<std::string> value = document->Value(section, key);
    if (value && value->size() >= 2 && (value->front() == '"' || value->front() == '\'') &&
        value->back() == value->front())
    {
        *value = value->substr(1, value->size() - 2);
    }
    return value;
}

constexpr std::size_t MaxOffset = 0xFFFFFFF0u;
constexpr std::size_t MinCapacity = 16;

} // namespace

void TIniDocument::TFree::operator()(void* block) const noexcept
{
    std::free(block);
}

TIniDocument::TIniDocument(std::string content) : text_(std::move(content))
{
    if (text_.size() > MaxOffset)
        throw std::length_error("INI file too large");
    original_ = text_.size();
    codePage_ = SystemCodePage();
    if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bodyStart_ = 3;
    const std::string_view text(text_);

    // Room for every line that could be found, counted first, so that the
    // index never grows while the file is read. A file of many lines of one
    // name, such as a million "[" lines, touches only the pages of the slots
    // that its few names land in; the rest are never written or read.
    std::size_t candidates = 0;
    bool lineEndSeen = false;
    for (std::size_t pos = bodyStart_; pos < original_;)
    {
        const TLineCut line = CutLine(text, pos);
        const std::string_view trimmed = TrimBlanks(text.substr(line.Begin, line.Length));
        if (IsSectionLine(trimmed) || IsKeyLine(trimmed))
            ++candidates;
        if (line.EndLength > 0 && !lineEndSeen)
        {
            lineEnd_ = text_.substr(line.Begin + line.Length, line.EndLength);
            lineEndSeen = true;
        }
        pos = line.Begin + line.Length + line.EndLength;
    }
    Allocate(candidates + candidates / 4 + MinCapacity);

    bool inFoundSection = false;
    TOffset section = 0;
    for (std::size_t pos = bodyStart_; pos < original_;)
    {
        const TLineCut line = CutLine(text, pos);
        const auto at = static_cast<TOffset>(line.Begin);
        const std::string_view trimmed = TrimBlanks(text.substr(line.Begin, line.Length));
        if (IsSectionLine(trimmed))
        {
            const std::string_view name = SectionHeaderName(trimmed, codePage_);
            const std::uint32_t hash = FoldedHash(name, codePage_, SectionSeed);
            const std::size_t slot = Probe(hash, [&](TOffset other) {
                const std::string_view otherLine = TrimBlanks(ContentAt(other));
                return IsSectionLine(otherLine) &&
                       SameFolded(name, SectionHeaderName(otherLine, codePage_), codePage_);
            });
            inFoundSection = table_[slot] == 0;
            if (inFoundSection)
            {
                Fill(slot, at, hash);
                sections_.push_back(at);
                section = at;
            }
        }
        else if (inFoundSection && IsKeyLine(trimmed))
        {
            const std::string_view key = KeyName(trimmed);
            const std::uint32_t hash = FoldedHash(key, codePage_, KeySeed(section));
            const std::size_t slot = Probe(hash, [&](TOffset other) {
                const std::string_view otherLine = TrimBlanks(ContentAt(other));
                return IsKeyLine(otherLine) && SameFolded(key, KeyName(otherLine), codePage_) &&
                       SectionOf(other) == section;
            });
            if (table_[slot] == 0)
                Fill(slot, at, hash);
        }
        pos = line.Begin + line.Length + line.EndLength;
    }
}

TIniDocument::TIniDocument(const TIniDocument& other)
    : text_(other.text_), original_(other.original_), bodyStart_(other.bodyStart_),
      codePage_(other.codePage_), lineEnd_(other.lineEnd_), sections_(other.sections_),
      appended_(other.appended_), replaced_(other.replaced_), inserted_(other.inserted_),
      newSections_(other.newSections_), lastLineEnded_(other.lastLineEnded_),
      changed_(other.changed_)
{
    Allocate(other.capacity_);
    std::memcpy(table_.get(), other.table_.get(), capacity_ * sizeof(TOffset));
    std::memcpy(tags_.get(), other.tags_.get(), capacity_);
    entries_ = other.entries_;
}

TIniDocument& TIniDocument::operator=(const TIniDocument& other)
{
    if (this != &other)
    {
        TIniDocument copy(other);
        *this = std::move(copy);
    }
    return *this;
}

TIniDocument::TIniDocument(TIniDocument&& other) noexcept = default;
TIniDocument& TIniDocument::operator=(TIniDocument&& other) noexcept = default;
TIniDocument::~TIniDocument() = default;

// The line whose first byte (behind the byte-order mark) is at, without its
// line end.
std::string_view TIniDocument::ContentAt(TOffset at) const noexcept
{
    const std::string_view text =
        std::string_view(text_).substr(0, at < original_ ? original_ : text_.size());
    return text.substr(at, LineEnd(text, at) - at);
}

TCodePage TIniDocument::CodePageOf(TOffset at) const
{
    return at < original_ ? codePage_ : appended_.at(at).CodePage;
}

TIniDocument::TOffset TIniDocument::SectionOf(TOffset keyLine) const
{
    if (keyLine >= original_)
        return appended_.at(keyLine).Section;
    // Only key lines of a found section are in the index, and no section line
    // stands between such a line and its section's.
    const auto after = std::upper_bound(sections_.begin(), sections_.end(), keyLine);
    return after == sections_.begin() ? 0 : *(after - 1);
}

std::uint32_t TIniDocument::EntryHash(TOffset at) const
{
    const std::string_view line = TrimBlanks(ContentAt(at));
    const TCodePage codePage = CodePageOf(at);
    if (IsSectionLine(line))
        return FoldedHash(SectionHeaderName(line, codePage), codePage, SectionSeed);
    return FoldedHash(KeyName(line), codePage, KeySeed(SectionOf(at)));
}

// Linear probing from the hash's slot: the slot of the line that match
// takes, or the free slot where the probe ends. A slot's tag, a byte of its
// line's hash, spares most lines a look at their text.
template <class TMatch>
std::size_t TIniDocument::Probe(std::uint32_t hash, TMatch match) const
{
    const auto tag = static_cast<std::uint8_t>(hash >> 24);
    std::size_t slot = hash % capacity_;
    for (; table_[slot] != 0; slot = slot + 1 == capacity_ ? 0 : slot + 1)
    {
        if (tags_[slot] == tag && match(table_[slot] - 1))
            return slot;
    }
    return slot;
}

// The slot of the first section line of the name, or a free slot.
std::size_t TIniDocument::SectionSlot(std::string_view folded) const
{
    return Probe(PlainHash(folded, SectionSeed), [&](TOffset at) {
        const std::string_view line = TrimBlanks(ContentAt(at));
        if (!IsSectionLine(line))
            return false;
        const TCodePage codePage = CodePageOf(at);
        return FoldsTo(SectionHeaderName(line, codePage), codePage, folded);
    });
}

// The slot of the key's line in the section, or a free slot.
std::size_t TIniDocument::KeySlot(TOffset section, std::string_view folded) const
{
    const std::string_view text(text_);
    return Probe(PlainHash(folded, KeySeed(section)), [&](TOffset at) {
        const std::optional<std::string_view> key =
            KeyOfLine(text.substr(0, at < original_ ? original_ : text.size()), at);
        return key && FoldsTo(*key, CodePageOf(at), folded) && SectionOf(at) == section;
    });
}

void TIniDocument::Allocate(std::size_t capacity)
{
    // calloc: pages that no slot lands in are never touched.
    std::unique_ptr<TOffset[], TFree> table(static_cast<TOffset*>(std::calloc(capacity, sizeof(TOffset))));
    std::unique_ptr<std::uint8_t[], TFree> tags(static_cast<std::uint8_t*>(std::calloc(capacity, 1)));
    if (!table || !tags)
        throw std::bad_alloc();
    table_ = std::move(table);
    tags_ = std::move(tags);
    capacity_ = capacity;
    entries_ = 0;
}

void TIniDocument::Rehash(std::size_t capacity)
{
    std::unique_ptr<TOffset[], TFree> old = std::move(table_);
    const std::size_t oldCapacity = capacity_;
    Allocate(capacity);
    for (std::size_t i = 0; i < oldCapacity; ++i)
    {
        if (old[i] != 0)
        {
            const std::uint32_t hash = EntryHash(old[i] - 1);
            Fill(Probe(hash, [](TOffset) { return false; }), old[i] - 1, hash);
        }
    }
}

void TIniDocument::Fill(std::size_t slot, TOffset at, std::uint32_t hash) noexcept
{
    table_[slot] = at + 1;
    tags_[slot] = static_cast<std::uint8_t>(hash >> 24);
    ++entries_;
}

// Fills the free slot with the line at, and makes room for the next.
void TIniDocument::AddEntry(TOffset at, std::size_t slot)
{
    Fill(slot, at, EntryHash(at));
    if (entries_ * 5 > capacity_ * 4)
        Rehash(capacity_ * 2);
}

TIniDocument::TOffset TIniDocument::AppendLine(std::string_view text)
{
    const auto begin = static_cast<TOffset>(text_.size());
    text_.append(text);
    text_.append(lineEnd_);
    return begin;
}

TIniDocument::TOffset TIniDocument::Latest(TOffset line) const
{
    for (auto found = replaced_.find(line); found != replaced_.end();
         found = replaced_.find(line))
        line = found->second;
    return line;
}

// Where lines added to the file's section go: behind its last line that is
// not blank (the section line at the least).
TIniDocument::TOffset TIniDocument::SectionAnchor(TOffset header) const
{
    const std::string_view text = std::string_view(text_).substr(0, original_);
    TLineCut line = CutLine(text, header);
    std::size_t anchor = line.Begin + line.Length + line.EndLength;
    for (std::size_t pos = anchor; pos < original_;)
    {
        line = CutLine(text, pos);
        const std::string_view trimmed = TrimBlanks(text.substr(line.Begin, line.Length));
        if (IsSectionLine(trimmed))
            break;
        pos = line.Begin + line.Length + line.EndLength;
        if (!trimmed.empty())
            anchor = pos;
    }
    return static_cast<TOffset>(anchor);
}

// Lines are added after the file's last line: it gets a line end first.
void TIniDocument::EndOpenLastLine() noexcept
{
    if (original_ > 0 && text_[original_ - 1] != '\r' && text_[original_ - 1] != '\n')
        lastLineEnded_ = true;
}

std::optional<std::string> TIniDocument::Value(std::string_view section,
                                               std::string_view key) const
{
    const std::size_t sectionSlot = SectionSlot(Folded(BareName(section)));
    if (table_[sectionSlot] == 0)
    {
        return std::nullopt;
    }
    const std::size_t keySlot = KeySlot(table_[sectionSlot] - 1, Folded(BareName(key)));
    if (table_[keySlot] == 0)
    {
        return std::nullopt;
    }
    return std::string(EntryValue(ContentAt(table_[keySlot] - 1)));
}

bool TIniDocument::HasSection(std::string_view section) const
{
    return table_[SectionSlot(Folded(BareName(section)))] != 0;
}

bool TIniDocument::Set(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view sectionName = BareName(section);
    const std::string_view keyName = BareName(key);
    const std::string header = "[" + std::string(sectionName) + "]";
    if (HoldsLineBreak(sectionName) || HoldsLineBreak(keyName) ||
        SectionHeaderName(header, SystemCodePage()) != sectionName ||
        keyName.find('=') != std::string_view::npos ||
        (!keyName.empty() && (keyName.front() == '[' || keyName.front() == ';')))
    {
        return false;
    }
    const std::string lineText = std::string(keyName) + "=" + OneLineValue(UpToNul(value));
    if (text_.size() + header.size() + lineText.size() + 2 * lineEnd_.size() > MaxOffset)
    {
        return false;
    }
    const TCodePage codePage = SystemCodePage();
    const std::string foldedKey = Folded(keyName);
    changed_ = true;

    const std::size_t sectionSlot = SectionSlot(Folded(sectionName));
    if (table_[sectionSlot] == 0)
    {
        if (newSections_.empty())
            EndOpenLastLine();
        const TOffset added = AppendLine(header);
        appended_.emplace(added, TAppended{added, codePage});
        AddEntry(added, sectionSlot);
        const TOffset line = AppendLine(lineText);
        appended_.emplace(line, TAppended{added, codePage});
        AddEntry(line, KeySlot(added, foldedKey));
        newSections_.push_back(TNewSection{added, {line}});
        return true;
    }

    const TOffset target = table_[sectionSlot] - 1;
    const std::size_t keySlot = KeySlot(target, foldedKey);
    const TOffset line = AppendLine(lineText);
    appended_.emplace(line, TAppended{target, codePage});
    if (table_[keySlot] != 0)
    {
        replaced_.emplace(Latest(table_[keySlot] - 1), line);
        table_[keySlot] = line + 1;
        return true;
    }
    if (target >= original_)
    {
        for (TNewSection& added : newSections_)
        {
            if (added.Header == target)
                added.Lines.push_back(line);
        }
    }
    else
    {
        const TOffset anchor = SectionAnchor(target);
        if (anchor == original_)
            EndOpenLastLine();
        inserted_[anchor].push_back(line);
    }
    AddEntry(line, keySlot);
    return true;
}

void TIniDocument::AppendLatest(std::string& out, TOffset line) const
{
    out.append(ContentAt(Latest(line)));
    out.append(lineEnd_);
}

std::string TIniDocument::Serialize() const
{
    std::string out;
    out.reserve(text_.size());
    const std::string_view text = std::string_view(text_).substr(0, original_);
    std::size_t pos = 0;
    auto replacement = replaced_.begin();
    auto insertion = inserted_.begin();
    while (true)
    {
        const std::size_t replaceAt =
            replacement != replaced_.end() && replacement->first < original_ ? replacement->first
                                                                              : original_;
        const std::size_t insertAt = insertion != inserted_.end() ? insertion->first : original_;
        const std::size_t next = std::min(replaceAt, insertAt);
        out.append(text, pos, next - pos);
        pos = next;
        if (next == original_)
            break;
        if (insertAt == next)
        {
            for (const TOffset line : insertion->second)
                AppendLatest(out, line);
            ++insertion;
        }
        else
        {
            out.append(ContentAt(Latest(replacement->first)));
            pos += ContentAt(replacement->first).size();
            ++replacement;
        }
    }
    if (lastLineEnded_)
        out.append(lineEnd_);
    if (insertion != inserted_.end())
    {
        for (const TOffset line : insertion->second)
            AppendLatest(out, line);
    }
    for (const TNewSection& added : newSections_)
    {
        AppendLatest(out, added.Header);
        for (const TOffset line : added.Lines)
            AppendLatest(out, line);
    }
    return out;
}

bool TIniDocument::IsParseOf(std::string_view content) const noexcept
{
    return !changed_ && codePage_ == SystemCodePage() && std::string_view(text_) == content;
}

std::string ProfileString(const TIniDocument* document, const char* section, const char* key,
                          const char* defaultValue, std::size_t size)
{
    if (size == 0)
    {
        return std::string();
    }
    const std::optional<std::string> value = UnquotedValue(document, section, key);
    return CutToBytes(value ? *value : std::string(defaultValue ? defaultValue : ""), size - 1);
}

UINT ProfileInt(const TIniDocument* document, const char* section, const char* key,
                int defaultValue)
{
    const std::optional<std::string> value = UnquotedValue(document, section, key);
    if (!value || value->empty())
    {
        return static_cast<UINT>(defaultValue);
    }
    std::size_t pos = 0;
    const bool negative = (*value)[0] == '-';
    if (negative || (*value)[0] == '+')
    {
        pos = 1;
    }
    std::uint32_t number = 0;
    for (; pos < value->size() && (*value)[pos] >= '0' && (*value)[pos] <= '9'; ++pos)
    {
        number = number * 10u + static_cast<std::uint32_t>((*value)[pos] - '0');
    }
    return negative ? 0u - number : number;
}
