#include "platform/IniDocument.h"

#include "platform/Assert.h"
#include "platform/IniNames.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

using namespace IniNames;

namespace
{

std::optional<std::string_view> UnquotedValue(const TIniDocument* document, const char* section,
                                              const char* key)
{
    if (document == nullptr || section == nullptr || key == nullptr)
    {
        return std::nullopt;
    }
    std::optional<std::string_view> value = document->Find(section, key);
    if (value && value->size() >= 2 && (value->front() == '"' || value->front() == '\'') &&
        value->back() == value->front())
    {
        *value = value->substr(1, value->size() - 2);
    }
    return value;
}

constexpr std::size_t MaxOffset = 0xFFFFFFF0u;

} // namespace

TIniDocument::TIniDocument(std::string content) : text_(std::move(content))
{
    if (text_.size() > MaxOffset)
        throw std::length_error("INI file too large");
    original_ = text_.size();
    codePage_ = SystemCodePage();
    if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bodyStart_ = 3;
    const std::string_view text(text_);

    if (bodyStart_ < original_)
    {
        const TLineCut first = CutLineAt(text, bodyStart_);
        if (first.EndLength > 0)
            lineEnd_ = text_.substr(bodyStart_ + first.Length, first.EndLength);
    }

    // Only the sections are found here; a section's keys are indexed when it
    // is first looked up, so a load that asks for a few sections of a large
    // file pays for those alone.
    for (std::size_t start = NextSectionLine(bodyStart_); start < original_;
         start = NextSectionLine(start + CutLineAt(text, start).Length))
    {
        const std::string_view name =
            SectionHeaderName(TrimBlanks(ContentAt(static_cast<TOffset>(start))), codePage_);
        const std::uint64_t hash = HashOfName(name, codePage_);
        const std::size_t slot = sections_.Probe(hash, [&](TOffset other) {
            return SameFolded(name, SectionHeaderName(TrimBlanks(ContentAt(other)), codePage_),
                              codePage_);
        });
        if (!sections_.Holds(slot))
            AddSection(slot, static_cast<TOffset>(start), hash);
    }
}

TIniDocument::TIniDocument(const TIniDocument& other) = default;
TIniDocument& TIniDocument::operator=(const TIniDocument& other) = default;
TIniDocument::TIniDocument(TIniDocument&& other) noexcept
    : text_(std::move(other.text_)), original_(other.original_), bodyStart_(other.bodyStart_),
      codePage_(other.codePage_), lineEnd_(std::move(other.lineEnd_)),
      sections_(std::move(other.sections_)), keys_(std::move(other.keys_)),
      last_(std::move(other.last_)), appended_(std::move(other.appended_)),
      replaced_(std::move(other.replaced_)), inserted_(std::move(other.inserted_)),
      newSections_(std::move(other.newSections_)), lastLineEnded_(other.lastLineEnded_),
      changed_(other.changed_)
{
    other.BecomeEmpty();
}

TIniDocument& TIniDocument::operator=(TIniDocument&& other) noexcept
{
    if (this == &other)
        return *this;
    text_ = std::move(other.text_);
    original_ = other.original_;
    bodyStart_ = other.bodyStart_;
    codePage_ = other.codePage_;
    lineEnd_ = std::move(other.lineEnd_);
    sections_ = std::move(other.sections_);
    keys_ = std::move(other.keys_);
    last_ = std::move(other.last_);
    appended_ = std::move(other.appended_);
    replaced_ = std::move(other.replaced_);
    inserted_ = std::move(other.inserted_);
    newSections_ = std::move(other.newSections_);
    lastLineEnded_ = other.lastLineEnded_;
    changed_ = other.changed_;
    other.BecomeEmpty();
    return *this;
}

void TIniDocument::BecomeEmpty() noexcept
{
    // The parse of an empty content under the code page in force; a line end
    // of two bytes needs no allocation.
    text_.clear();
    original_ = 0;
    bodyStart_ = 0;
    codePage_ = SystemCodePage();
    lineEnd_.assign("\r\n", 2);
    sections_ = TNameTable();
    keys_.clear();
    last_ = TLastSection();
    appended_.clear();
    replaced_.clear();
    inserted_.clear();
    newSections_.clear();
    lastLineEnded_ = false;
    changed_ = false;
}

TIniDocument::~TIniDocument() = default;

// The bytes that the line at belongs to: the file's, or those of Set's lines.
std::string_view TIniDocument::RegionOf(TOffset at) const noexcept
{
    return std::string_view(text_).substr(0, at < original_ ? original_ : text_.size());
}

// The line whose first byte (behind the byte-order mark) is at, without its
// line end.
std::string_view TIniDocument::ContentAt(TOffset at) const noexcept
{
    const std::string_view text = RegionOf(at);
    return text.substr(at, CutLineAt(text, at).Length);
}

TCodePage TIniDocument::CodePageOf(TOffset at) const
{
    return at < original_ ? codePage_ : appended_.at(at).CodePage;
}

std::uint64_t TIniDocument::SectionHash(TOffset header) const
{
    const TCodePage codePage = CodePageOf(header);
    return HashOfName(SectionHeaderName(TrimBlanks(ContentAt(header)), codePage), codePage);
}

std::uint64_t TIniDocument::KeyHash(TOffset keyLine) const
{
    return HashOfName(*KeyOfLine(ContentAt(keyLine)), CodePageOf(keyLine));
}

void TIniDocument::AddSection(std::size_t slot, TOffset header, std::uint64_t hash)
{
    sections_.Add(slot, header, hash, [this](TOffset at) { return SectionHash(at); });
}

// The slot of the first section line of the name, or a free slot.
std::size_t TIniDocument::SectionSlot(std::string_view folded) const
{
    return sections_.Probe(HashOfFolded(folded), [&](TOffset at) {
        const TCodePage codePage = CodePageOf(at);
        return FoldsTo(SectionHeaderName(TrimBlanks(ContentAt(at)), codePage), codePage, folded);
    });
}

// The start of the first section line from pos on (pos is a line start or a
// line end of the file), or the file's end. A section line is a line whose
// first byte other than a blank or tab is "[": only the "[" bytes are looked
// at, and of those only ones behind a line start and blanks begin a section.
std::size_t TIniDocument::NextSectionLine(std::size_t pos) const noexcept
{
    const char* const text = text_.data();
    while (pos < original_)
    {
        const void* const open = std::memchr(text + pos, '[', original_ - pos);
        if (open == nullptr)
            break;
        const auto bracket = static_cast<std::size_t>(static_cast<const char*>(open) - text);
        std::size_t start = bracket;
        while (start > bodyStart_ && IsSpaceOrTab(text[start - 1]))
            --start;
        if (start == bodyStart_ || text[start - 1] == '\r' || text[start - 1] == '\n')
            return start;
        pos = bracket + 1;
    }
    return original_;
}

// The keys of a section, first in scan: the section's lines lie behind its
// section line up to the next section line.
TIniDocument::TSectionKeys& TIniDocument::KeysOf(TOffset header) const
{
    const auto found = keys_.find(header);
    if (found != keys_.end())
        return found->second;
    if (keys_.empty())
        keys_.reserve(std::min<std::size_t>(sections_.Size(), 256));
    // A section that Set added has had its table from the start.
    RUNTIME_ASSERT(header < original_);
    const TLineCut headerLine = CutLineAt(std::string_view(text_).substr(0, original_), header);
    TSectionKeys keys;
    keys.Start = header + headerLine.Length + headerLine.EndLength;
    keys.Scanned = keys.Start;
    keys.End = NextSectionLine(keys.Start);
    return keys_.emplace(header, std::move(keys)).first->second;
}

// Puts a print of a key the scan reads into the set of those it read: false
// when one like it may have come before, or when the set would grow past its
// bound or probe long, since prints are not keyed.
bool TIniDocument::TSectionKeys::TakePrint(std::uint64_t print)
{
    constexpr std::size_t MaxPrints = 4096;
    constexpr std::size_t MaxProbe = 32;
    if ((PrintCount + 1) * 2 > Prints.size())
    {
        if (Prints.size() >= 2 * MaxPrints)
            return false;
        std::vector<std::uint64_t> grown(Prints.empty() ? 64 : 2 * Prints.size(), 0);
        for (const std::uint64_t taken : Prints)
        {
            if (taken == 0)
                continue;
            std::size_t slot = (taken >> 17) & (grown.size() - 1);
            while (grown[slot] != 0)
                slot = (slot + 1) & (grown.size() - 1);
            grown[slot] = taken;
        }
        Prints.swap(grown);
    }
    std::size_t slot = (print >> 17) & (Prints.size() - 1);
    for (std::size_t probe = 0; Prints[slot] != 0; ++probe)
    {
        if (Prints[slot] == print || probe == MaxProbe)
            return false;
        slot = (slot + 1) & (Prints.size() - 1);
    }
    Prints[slot] = print;
    ++PrintCount;
    return true;
}

// The value of the next key line of the scan when it is the bare name asked
// for and the first key of its name in the section; nullopt when the scan
// cannot tell.
std::optional<std::string_view> TIniDocument::Scan(TSectionKeys& keys, std::string_view name) const
{
    const std::string_view text = std::string_view(text_).substr(0, original_);
    std::size_t pos = keys.Scanned;
    std::size_t equals = 0;
    std::optional<std::string_view> key;
    TLineCut line{};
    for (; pos < keys.End; pos += line.Length + line.EndLength)
    {
        line = CutLineAt(text, pos);
        key = KeyOfLine(text.substr(pos, line.Length), &equals);
        if (key)
            break;
    }
    keys.Scanned = pos;
    if (!key || !SameKey(*key, codePage_, name, last_.CodePage) || !keys.TakePrint(KeyPrint(*key)))
        return std::nullopt;
    keys.Scanned = pos + line.Length + line.EndLength;
    return TrimBlanks(UpToNul(text.substr(pos + equals + 1, line.Length - equals - 1)));
}

// Indexes the section's keys, once: its key lines are gathered in one pass,
// or a long section's counted first, so that the table never grows while
// they go in.
TIniDocument::TSectionKeys& TIniDocument::Indexed(TSectionKeys& keys) const
{
    if (keys.Indexed)
        return keys;
    const std::string_view text = std::string_view(text_).substr(0, original_);
    // Hands each key line and its key to take, from pos on, while take
    // answers true; the position it stopped at.
    const auto forEachKeyLine = [&](std::size_t pos, auto take) {
        while (pos < keys.End)
        {
            const TLineCut line = CutLineAt(text, pos);
            const std::optional<std::string_view> key = KeyOfLine(text.substr(pos, line.Length));
            if (key && !take(static_cast<TOffset>(pos), *key))
                break;
            pos += line.Length + line.EndLength;
        }
        return pos;
    };
    struct TKeyLine
    {
        TOffset Line;
        TOffset Key;
        TOffset Length;
    };
    constexpr std::size_t Gathered = 256;
    TKeyLine gathered[Gathered]; // left uninitialised: only the gathered ones are read
    std::size_t count = 0;
    const std::size_t stop = forEachKeyLine(keys.Start, [&](TOffset at, std::string_view key) {
        if (count == Gathered)
            return false;
        gathered[count++] = TKeyLine{at, static_cast<TOffset>(key.data() - text.data()),
                                     static_cast<TOffset>(key.size())};
        return true;
    });
    const bool all = stop >= keys.End;
    if (!all)
        forEachKeyLine(stop, [&](TOffset, std::string_view) { return ++count != 0; });

    // The key lines in file order serve look-ups that follow them; a long
    // section is looked up by probes alone rather than held twice.
    constexpr std::size_t MaxInOrder = 4096;
    keys.Table = TNameTable(count);
    const bool inOrder = count <= MaxInOrder;
    if (inOrder)
        keys.Lines.reserve(count);
    const auto add = [&](TOffset at, std::string_view key) {
        const TFoldedName folded(key, codePage_);
        const std::uint64_t hash = HashOfFolded(folded.View());
        const std::size_t slot = keys.Table.Probe(hash, [&](TOffset other) {
            return MatchKey(text, other, codePage_, folded.View(), codePage_) !=
                   std::string_view::npos;
        });
        if (keys.Table.Holds(slot))
            return true;
        keys.Table.Add(slot, at, hash, [this](TOffset line) { return KeyHash(line); });
        if (inOrder)
            keys.Lines.push_back(at);
        return true;
    };
    if (all)
    {
        for (std::size_t i = 0; i < count; ++i)
            add(gathered[i].Line, text.substr(gathered[i].Key, gathered[i].Length));
    }
    else
    {
        forEachKeyLine(keys.Start, add);
    }
    keys.Indexed = true;
    std::vector<std::uint64_t>().swap(keys.Prints);
    return keys;
}

// The slot of the key's line among a section's keys, or a free slot; equals
// is left at the "=" of that line.
std::size_t TIniDocument::KeySlot(const TNameTable& keys, std::string_view folded,
                                  std::size_t& equals) const
{
    return keys.Probe(HashOfFolded(folded), [&](TOffset at) {
        equals = MatchKey(RegionOf(at), at, CodePageOf(at), folded, SystemCodePage());
        return equals != std::string_view::npos;
    });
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
    TLineCut line = CutLineAt(text, header);
    std::size_t anchor = header + line.Length + line.EndLength;
    for (std::size_t pos = anchor; pos < original_;)
    {
        line = CutLineAt(text, pos);
        const std::string_view trimmed = TrimBlanks(text.substr(pos, line.Length));
        if (IsSectionLine(trimmed))
            break;
        pos += line.Length + line.EndLength;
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
    const std::optional<std::string_view> value = Find(section, key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::optional<std::string_view> TIniDocument::Find(std::string_view section,
                                                   std::string_view key) const
{
    if (!FindSection(BareName(section)))
        return std::nullopt;
    return FindKey(BareName(key));
}

std::optional<std::string_view> TIniDocument::Find(const char* section, const char* key) const
{
    // A load names one section for many keys in a row, in the same bytes; a
    // C string ends at its NUL already.
    if (last_.Keys == nullptr || !last_.AskedKnown || last_.CodePage != SystemCodePage() ||
        std::strcmp(section, last_.Asked.c_str()) != 0)
    {
        if (!FindSection(TrimBlanks(section)))
            return std::nullopt;
        last_.Asked = section;
        last_.AskedKnown = true;
    }
    return FindKey(TrimBlanks(key));
}

// Makes the section of the bare name the one found last; false when there is
// none.
bool TIniDocument::FindSection(std::string_view name) const
{
    const TCodePage codePage = SystemCodePage();
    // A load asks for the keys of one section after another: the section
    // found last is taken again without a probe.
    if (last_.Keys != nullptr && last_.CodePage == codePage && name == last_.Name)
        return true;
    const std::size_t slot = SectionSlot(TFoldedName(name, codePage).View());
    if (!sections_.Holds(slot))
        return false;
    last_.Keys = &KeysOf(sections_.LineAt(slot));
    last_.Name.assign(name);
    last_.AskedKnown = false;
    last_.CodePage = codePage;
    last_.Next = 0;
    return true;
}

// The value of the bare key in the section found last.
std::optional<std::string_view> TIniDocument::FindKey(std::string_view name) const
{
    TSectionKeys& keys = *last_.Keys;
    // A load asks for a section's keys mostly in the file's order: the scan
    // answers those, and the first that it cannot has the section indexed.
    if (!keys.Indexed && !changed_)
    {
        if (const std::optional<std::string_view> value = Scan(keys, name))
            return value;
    }
    Indexed(keys);
    const std::string_view file = std::string_view(text_).substr(0, original_);
    // The key line after the one found last: the first of its name, so no
    // probe is needed when it is the one asked for.
    if (!changed_ && last_.Next < keys.Lines.size())
    {
        const std::size_t equals =
            MatchKey(file, keys.Lines[last_.Next], codePage_, name, last_.CodePage);
        if (equals != std::string_view::npos)
        {
            ++last_.Next;
            return ValueBehind(file, equals);
        }
    }
    std::size_t equals = 0;
    const std::size_t keySlot = KeySlot(keys.Table, TFoldedName(name, last_.CodePage).View(), equals);
    if (!keys.Table.Holds(keySlot))
    {
        return std::nullopt;
    }
    const TOffset line = keys.Table.LineAt(keySlot);
    if (!changed_)
    {
        last_.Next = static_cast<std::size_t>(
            std::lower_bound(keys.Lines.begin(), keys.Lines.end(), line) - keys.Lines.begin() + 1);
    }
    return ValueBehind(RegionOf(line), equals);
}

bool TIniDocument::HasSection(std::string_view section) const
{
    return sections_.Holds(SectionSlot(TFoldedName(BareName(section), SystemCodePage()).View()));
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
    const TFoldedName foldedKey(keyName, codePage);
    const auto keyHashOf = [this](TOffset line) { return KeyHash(line); };
    changed_ = true;

    const std::size_t sectionSlot = SectionSlot(TFoldedName(sectionName, codePage).View());
    if (!sections_.Holds(sectionSlot))
    {
        if (newSections_.empty())
            EndOpenLastLine();
        const TOffset added = AppendLine(header);
        appended_.emplace(added, TAppended{added, codePage});
        AddSection(sectionSlot, added, SectionHash(added));
        const TOffset line = AppendLine(lineText);
        appended_.emplace(line, TAppended{added, codePage});
        TSectionKeys& section = keys_.emplace(added, TSectionKeys()).first->second;
        section.Indexed = true;
        section.Table = TNameTable(1);
        TNameTable& keys = section.Table;
        std::size_t equals = 0;
        keys.Add(KeySlot(keys, foldedKey.View(), equals), line, KeyHash(line), keyHashOf);
        newSections_.push_back(TNewSection{added, {line}});
        return true;
    }

    const TOffset target = sections_.LineAt(sectionSlot);
    // Indexed from the file's lines before a line of Set's joins them.
    TNameTable& keys = Indexed(KeysOf(target)).Table;
    std::size_t equals = 0;
    const std::size_t keySlot = KeySlot(keys, foldedKey.View(), equals);
    const TOffset line = AppendLine(lineText);
    appended_.emplace(line, TAppended{target, codePage});
    if (keys.Holds(keySlot))
    {
        replaced_.emplace(Latest(keys.LineAt(keySlot)), line);
        keys.Replace(keySlot, line);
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
    keys.Add(keySlot, line, KeyHash(line), keyHashOf);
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
    return std::string(ProfileText(document, section, key, defaultValue, size));
}

std::string_view ProfileText(const TIniDocument* document, const char* section, const char* key,
                             const char* defaultValue, std::size_t size)
{
    if (size == 0)
    {
        return std::string_view();
    }
    const std::optional<std::string_view> value = UnquotedValue(document, section, key);
    const std::string_view text = value ? *value : std::string_view(defaultValue ? defaultValue : "");
    return text.substr(0, CutLength(text, size - 1));
}

UINT ProfileInt(const TIniDocument* document, const char* section, const char* key,
                int defaultValue)
{
    const std::optional<std::string_view> value = UnquotedValue(document, section, key);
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
