#include "platform/IniDocument.h"

#include "platform/Assert.h"
#include "platform/IniNames.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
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

// The name of a section line of text (its content, a view into text): where it
// starts, or for an empty name where its "[" stands, so that a name lies
// within its line even at the end of the text.
TNameTable::TName SectionNameOfLine(std::string_view text, std::string_view line,
                                    TCodePage codePage)
{
    const std::string_view trimmed = TrimBlanks(line);
    const std::string_view name = SectionHeaderName(trimmed, codePage);
    const char* const at = name.empty() ? trimmed.data() : name.data();
    return TNameTable::TName{static_cast<TNameTable::TOffset>(at - text.data()),
                             static_cast<TNameTable::TOffset>(name.size())};
}

TNameTable::TName NameIn(std::string_view text, std::string_view name)
{
    return TNameTable::TName{static_cast<TNameTable::TOffset>(name.data() - text.data()),
                             static_cast<TNameTable::TOffset>(name.size())};
}

// Hands the key name of each key line of file from pos up to end to take,
// while take answers true; the position it stopped at (a line start).
template <class TTake>
std::size_t ForEachKey(std::string_view file, std::size_t pos, std::size_t end, TTake take)
{
    while (pos < end)
    {
        const TLineCut line = CutLineAt(file, pos);
        const std::optional<std::string_view> key = KeyOfLine(file.substr(pos, line.Length));
        if (key && !take(NameIn(file, *key)))
            break;
        pos += line.Length + line.EndLength;
    }
    return pos;
}

// The key lines of a section counted, the names of the first ones kept on the
// way, so that a short section is read once.
struct TKeyLines
{
    static constexpr std::size_t Kept = 256;
    TNameTable::TName First[Kept]; // left uninitialised: only the kept ones are read
    std::size_t Count = 0;
    bool AllKept = false;
};

TKeyLines CountKeyLines(std::string_view file, std::size_t start, std::size_t end)
{
    TKeyLines lines;
    const std::size_t stop = ForEachKey(file, start, end, [&](TNameTable::TName key) {
        if (lines.Count == TKeyLines::Kept)
            return false;
        lines.First[lines.Count++] = key;
        return true;
    });
    lines.AllKept = stop >= end;
    ForEachKey(file, stop, end, [&](TNameTable::TName) {
        ++lines.Count;
        return true;
    });
    return lines;
}

} // namespace

TIniDocument::TIniDocument(std::string content) : text_(std::move(content))
{
    if (text_.size() > MaxOffset)
        throw std::length_error("INI file too large");
    original_ = text_.size();
    codePage_ = SystemCodePage();
    if (text_.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bodyStart_ = 3;
    const std::string_view file = FileText();

    if (bodyStart_ < original_)
    {
        const TLineCut first = CutLineAt(file, bodyStart_);
        if (first.EndLength > 0)
            lineEnd_ = text_.substr(bodyStart_ + first.Length, first.EndLength);
    }

    // Only the sections are found here; a section's keys are indexed when it
    // is first looked up, so a load that asks for a few sections of a large
    // file pays for those alone. The table is made for every section line,
    // so that it never grows while they go in.
    sections_ = TNameTable(CountSectionLines());
    for (std::size_t start = NextSectionLine(bodyStart_); start < original_;)
    {
        const TLineCut line = CutLineAt(file, start);
        const TName name = SectionNameOfLine(file, file.substr(start, line.Length), codePage_);
        const TFoldedName folded(NameText(name), codePage_);
        const std::uint64_t hash = HashOfFolded(folded.View());
        const std::size_t slot = SectionSlot(folded.View(), hash);
        if (!sections_.Holds(slot))
            AddSection(slot, name, hash);
        start = NextSectionLine(start + line.Length);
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

std::string_view TIniDocument::FileText() const noexcept
{
    return std::string_view(text_).substr(0, original_);
}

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

std::string_view TIniDocument::NameText(TName name) const noexcept
{
    return std::string_view(text_).substr(name.Start, name.Length);
}

// The code page of the names of the line that at lies in.
TCodePage TIniDocument::CodePageOf(TOffset at) const
{
    if (at < original_)
        return codePage_;
    const auto line = std::upper_bound(appended_.begin(), appended_.end(), at,
                                       [](TOffset offset, const std::pair<TOffset, TCodePage>& l)
                                       { return offset < l.first; });
    RUNTIME_ASSERT(line != appended_.begin());
    return std::prev(line)->second;
}

std::uint64_t TIniDocument::HashOf(TName name) const
{
    return HashOfName(NameText(name), CodePageOf(name.Start));
}

std::size_t TIniDocument::CountSectionLines() const noexcept
{
    const std::string_view file = FileText();
    std::size_t count = 0;
    for (std::size_t start = NextSectionLine(bodyStart_); start < original_;
         start = NextSectionLine(start + CutLineAt(file, start).Length))
        ++count;
    return count;
}

void TIniDocument::AddSection(std::size_t slot, TName name, std::uint64_t hash)
{
    sections_.Add(slot, name, hash, [this](TName other) { return HashOf(other); });
}

// The slot of the first section line of the name, or a free slot.
std::size_t TIniDocument::SectionSlot(std::string_view folded, std::uint64_t hash) const
{
    return sections_.Probe(hash, [&](TName other) {
        return other.Length == folded.size() &&
               FoldsTo(NameText(other), CodePageOf(other.Start), folded);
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

// The keys of a section of the file, first in scan: the section's lines lie
// behind its section line up to the next section line.
TIniDocument::TSectionKeys& TIniDocument::KeysOf(TOffset section) const
{
    const auto found = keys_.find(section);
    if (found != keys_.end())
        return found->second;
    if (keys_.empty())
        keys_.reserve(std::min<std::size_t>(sections_.Size(), 256));
    // A section that Set added has had its table from the start.
    RUNTIME_ASSERT(section < original_);
    // The name lies within its section line: the rest of that line.
    const TLineCut rest = CutLineAt(FileText(), section);
    TSectionKeys keys;
    keys.Start = section + rest.Length + rest.EndLength;
    keys.Scanned = keys.Start;
    keys.End = NextSectionLine(keys.Start);
    return keys_.emplace(section, std::move(keys)).first->second;
}

// The value of the next key line of the scan when it is the bare name asked
// for and the first key of its name in the section; nullopt when the scan
// cannot tell.
std::optional<std::string_view> TIniDocument::Scan(TSectionKeys& keys, std::string_view name) const
{
    const std::string_view text = FileText();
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
    if (!key || !SameKey(*key, codePage_, name, last_.CodePage) ||
        !keys.Prints.Take(KeyPrint(*key)))
        return std::nullopt;
    keys.Scanned = pos + line.Length + line.EndLength;
    return TrimBlanks(UpToNul(text.substr(pos + equals + 1, line.Length - equals - 1)));
}

// Indexes the section's keys, once: the first key line of each name goes into
// a table made for all of them, so that it never grows while they go in.
TIniDocument::TSectionKeys& TIniDocument::Indexed(TSectionKeys& keys) const
{
    if (keys.Indexed)
        return keys;
    const std::string_view file = FileText();
    const TKeyLines lines = CountKeyLines(file, keys.Start, keys.End);
    keys.Table = TNameTable(lines.Count);
    // The key lines in file order serve look-ups that follow them; a long
    // section is looked up by probes alone rather than held twice.
    const bool inOrder = lines.Count <= MaxInOrder;
    if (inOrder)
        keys.Lines.reserve(lines.Count);
    if (lines.AllKept)
    {
        for (std::size_t i = 0; i < lines.Count; ++i)
            AddKey(keys, lines.First[i], inOrder);
    }
    else
    {
        ForEachKey(file, keys.Start, keys.End, [&](TName key) {
            AddKey(keys, key, inOrder);
            return true;
        });
    }
    keys.Indexed = true;
    keys.Prints = IniNames::TPrintSet();
    return keys;
}

// Adds a key of the file to the section's table unless a key of its name is
// in already; to its lines in file order too when inOrder.
void TIniDocument::AddKey(TSectionKeys& keys, TName key, bool inOrder) const
{
    const TFoldedName folded(NameText(key), codePage_);
    const std::uint64_t hash = HashOfFolded(folded.View());
    const std::size_t slot = KeySlot(keys.Table, folded.View(), hash, codePage_);
    if (keys.Table.Holds(slot))
        return;
    keys.Table.Add(slot, key, hash, [this](TName other) { return HashOf(other); });
    if (inOrder)
        keys.Lines.push_back(key);
}

// The slot of the key among a section's keys, or a free slot: folded is the
// name folded under codePage.
std::size_t TIniDocument::KeySlot(const TNameTable& keys, std::string_view folded,
                                  std::uint64_t hash, TCodePage codePage) const
{
    return keys.Probe(hash, [&](TName key) {
        return key.Length == folded.size() &&
               SameKey(NameText(key), CodePageOf(key.Start), folded, codePage);
    });
}

// The value of the key line whose name key is: the line's first "=" is the
// first behind the name.
std::string_view TIniDocument::ValueOf(TName key) const
{
    const std::string_view region = RegionOf(key.Start);
    return ValueBehind(region, region.find('=', key.Start + key.Length));
}

// The start of the key line whose name key is: the name is the line's first
// byte other than a blank or tab, and Set writes its lines without blanks.
TIniDocument::TOffset TIniDocument::KeyLineOf(TName key) const noexcept
{
    if (key.Start >= original_)
        return key.Start;
    std::size_t at = key.Start;
    while (at > bodyStart_ && IsSpaceOrTab(text_[at - 1]))
        --at;
    return static_cast<TOffset>(at);
}

TIniDocument::TOffset TIniDocument::AppendLine(std::string_view text, TCodePage codePage)
{
    const auto begin = static_cast<TOffset>(text_.size());
    appended_.emplace_back(begin, codePage);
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
TIniDocument::TOffset TIniDocument::SectionAnchor(TOffset section) const
{
    const std::string_view text = FileText();
    TLineCut line = CutLineAt(text, section);
    std::size_t anchor = section + line.Length + line.EndLength;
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
    const TFoldedName folded(name, codePage);
    const std::size_t slot = SectionSlot(folded.View(), HashOfFolded(folded.View()));
    if (!sections_.Holds(slot))
        return false;
    last_.Keys = &KeysOf(sections_.NameAt(slot).Start);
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
    // The key line after the one found last: the first of its name, so no
    // probe is needed when it is the one asked for.
    if (!changed_ && last_.Next < keys.Lines.size())
    {
        const TName next = keys.Lines[last_.Next];
        if (SameKey(NameText(next), codePage_, name, last_.CodePage))
        {
            ++last_.Next;
            return ValueOf(next);
        }
    }
    const TFoldedName folded(name, last_.CodePage);
    const std::size_t slot =
        KeySlot(keys.Table, folded.View(), HashOfFolded(folded.View()), last_.CodePage);
    if (!keys.Table.Holds(slot))
        return std::nullopt;
    const TName key = keys.Table.NameAt(slot);
    if (!changed_)
    {
        last_.Next = static_cast<std::size_t>(
            std::lower_bound(keys.Lines.begin(), keys.Lines.end(), key.Start,
                             [](TName line, TOffset start) { return line.Start < start; }) -
            keys.Lines.begin() + 1);
    }
    return ValueOf(key);
}

bool TIniDocument::HasSection(std::string_view section) const
{
    const TFoldedName folded(BareName(section), SystemCodePage());
    return sections_.Holds(SectionSlot(folded.View(), HashOfFolded(folded.View())));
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
    const TFoldedName foldedSection(sectionName, codePage);
    const std::uint64_t sectionHash = HashOfFolded(foldedSection.View());
    const TFoldedName foldedKey(keyName, codePage);
    const std::uint64_t keyHash = HashOfFolded(foldedKey.View());
    const auto hashOf = [this](TName name) { return HashOf(name); };
    changed_ = true;

    const std::size_t sectionSlot = SectionSlot(foldedSection.View(), sectionHash);
    if (!sections_.Holds(sectionSlot))
    {
        if (newSections_.empty())
            EndOpenLastLine();
        const TOffset added = AppendLine(header, codePage);
        const std::string_view text(text_);
        const TName name = SectionNameOfLine(text, text.substr(added, header.size()), codePage);
        AddSection(sectionSlot, name, sectionHash);
        const TOffset line = AppendLine(lineText, codePage);
        TSectionKeys& keys = keys_.emplace(name.Start, TSectionKeys()).first->second;
        keys.Indexed = true;
        keys.Table = TNameTable(1);
        keys.Table.Add(KeySlot(keys.Table, foldedKey.View(), keyHash, codePage),
                       TName{line, static_cast<TOffset>(keyName.size())}, keyHash, hashOf);
        newSections_.push_back(TNewSection{added, name.Start, {line}});
        return true;
    }

    const TOffset target = sections_.NameAt(sectionSlot).Start;
    // Indexed from the file's lines before a line of Set's joins them.
    TNameTable& keys = Indexed(KeysOf(target)).Table;
    const std::size_t keySlot = KeySlot(keys, foldedKey.View(), keyHash, codePage);
    const TOffset line = AppendLine(lineText, codePage);
    const TName name{line, static_cast<TOffset>(keyName.size())};
    if (keys.Holds(keySlot))
    {
        replaced_.emplace(Latest(KeyLineOf(keys.NameAt(keySlot))), line);
        keys.Replace(keySlot, name);
        return true;
    }
    if (target >= original_)
    {
        for (TNewSection& added : newSections_)
        {
            if (added.Section == target)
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
    keys.Add(keySlot, name, keyHash, hashOf);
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
