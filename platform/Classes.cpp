#include "platform/Classes.h"

#include "platform/FileErrors.h"
#include "platform/Files.h"
#include "platform/SysUtils.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr std::size_t BlockSize = 64;

bool IsBlankByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 1 && byte <= 32;
}

void AppendLength(std::string& out, std::size_t length)
{
    while (length >= 0x80)
    {
        out += static_cast<char>((length & 0x7F) | 0x80);
        length >>= 7;
    }
    out += static_cast<char>(length);
}

std::size_t LengthSize(std::size_t length) noexcept
{
    std::size_t size = 1;
    for (; length >= 0x80; length >>= 7)
        ++size;
    return size;
}

// The text of the record at pos; pos is left at the next record.
std::string_view ReadRecord(const std::string& records, std::size_t& pos) noexcept
{
    std::size_t length = 0;
    for (int shift = 0;; shift += 7)
    {
        const auto byte = static_cast<unsigned char>(records[pos++]);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            break;
    }
    const std::string_view text(records.data() + pos, length);
    pos += length;
    return text;
}

std::string Record(std::string_view text)
{
    std::string record;
    record.reserve(LengthSize(text.size()) + text.size());
    AppendLength(record, text.size());
    record.append(text);
    return record;
}

bool NeedsQuotes(std::string_view field, const TDelimitedRule& rule)
{
    for (std::size_t pos = 0; pos < field.size(); pos += CharLengthAt(field, pos))
    {
        const char c = field[pos];
        if (c == '\0')
        {
            return false;
        }
        if (c == rule.Quote || c == rule.Delimiter || (!rule.Strict && IsBlankByte(c)))
        {
            return true;
        }
    }
    return false;
}

AnsiString JoinDelimited(const TStrings& list, const TDelimitedRule& rule)
{
    if (list.Count() == 1 && (*list.begin()).empty())
    {
        return AnsiString(2, rule.Quote);
    }
    AnsiString out;
    bool first = true;
    for (const std::string_view field : list)
    {
        if (!first)
        {
            out += rule.Delimiter;
        }
        first = false;
        if (NeedsQuotes(field, rule))
            AppendQuotedStr(out, field, rule.Quote);
        else
            out += field;
    }
    return out;
}

// The fields of text by rule, handed to field one at a time while it answers
// true; false when field stopped the split. A field is a view into text, or,
// where doubled quotes were made single, into scratch; it lives until the next
// field.
bool ForEachDelimitedField(std::string_view whole, const TDelimitedRule& rule,
                           std::string& scratch,
                           const std::function<bool(std::string_view field)>& field)
{
    const std::string_view text = whole.substr(0, whole.find('\0'));
    const std::size_t size = text.size();
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        if (!rule.Strict)
        {
            while (pos < size && IsBlankByte(text[pos]))
            {
                ++pos;
            }
        }
    };

    skipBlanks();
    while (pos < size)
    {
        std::string_view value;
        if (text[pos] == rule.Quote)
        {
            // To the closing quote or the end; whatever follows the closing
            // quote directly starts the next field.
            ++pos;
            std::size_t segment = pos;
            std::size_t end = size;
            bool unquoted = false;
            while (pos < size)
            {
                if (text[pos] == rule.Quote)
                {
                    if (pos + 1 < size && text[pos + 1] == rule.Quote)
                    {
                        if (!unquoted)
                            scratch.clear();
                        unquoted = true;
                        scratch.append(text, segment, pos + 1 - segment);
                        pos += 2;
                        segment = pos;
                        continue;
                    }
                    end = pos;
                    ++pos;
                    break;
                }
                pos += CharLengthAt(text, pos);
            }
            value = text.substr(segment, end - segment);
            if (unquoted)
            {
                scratch.append(value);
                value = scratch;
            }
        }
        else
        {
            const std::size_t start = pos;
            while (pos < size && text[pos] != rule.Delimiter &&
                   (rule.Strict || !IsBlankByte(text[pos])))
            {
                pos += CharLengthAt(text, pos);
            }
            value = text.substr(start, pos - start);
        }
        if (!field(value))
            return false;
        skipBlanks();
        if (pos < size && text[pos] == rule.Delimiter)
        {
            ++pos;
            if (pos == size && !field(std::string_view()))
                return false;
            skipBlanks();
        }
    }
    return true;
}

constexpr TDelimitedRule CommaRule{',', '"', false};

AnsiString PathForMessage(const FsPath& path)
{
    return FromFsPath(path.Bytes()).value_or(AnsiString());
}

[[noreturn]] void RaiseIndexError(int index)
{
    throw EStringListError(BuiltInText("リストのインデックスが範囲外です (") +
                           std::to_string(index) + ")");
}

} // namespace

bool TDelimitedFields::Split(std::string_view text, std::size_t limit)
{
    fields_.clear();
    unquoted_.clear();
    return ForEachDelimitedField(text, rule_, scratch_, [&](std::string_view field) {
        if (fields_.size() == limit)
            return false;
        if (!field.empty() && field.data() == scratch_.data())
            field = unquoted_.emplace_back(field);
        fields_.push_back(field);
        return true;
    });
}

std::string_view TStrings::const_iterator::operator*() const
{
    std::size_t pos = pos_;
    return ReadRecord(*records_, pos);
}

TStrings::const_iterator& TStrings::const_iterator::operator++()
{
    ReadRecord(*records_, pos_);
    return *this;
}

TStrings& TStrings::operator=(const TStrings& other)
{
    if (this != &other)
    {
        records_ = other.records_;
        blocks_ = other.blocks_;
        count_ = other.count_;
        Changed();
    }
    return *this;
}

TStrings& TStrings::operator=(TStrings&& other)
{
    if (this != &other)
    {
        records_ = std::move(other.records_);
        blocks_ = std::move(other.blocks_);
        count_ = std::exchange(other.count_, 0);
        other.records_.clear();
        other.blocks_.clear();
        Changed();
    }
    return *this;
}

std::size_t TStrings::RecordAt(std::size_t index) const noexcept
{
    std::size_t pos = blocks_[index / BlockSize];
    for (std::size_t i = index % BlockSize; i > 0; --i)
        ReadRecord(records_, pos);
    return pos;
}

// The block starts from the block of index on, after a change there.
void TStrings::IndexBlocksFrom(std::size_t index)
{
    std::size_t block = index / BlockSize;
    blocks_.resize(block);
    std::size_t pos = block == 0 ? 0 : RecordAt(block * BlockSize - 1);
    if (block > 0)
        ReadRecord(records_, pos);
    for (std::size_t i = block * BlockSize; i < count_; ++i)
    {
        if (i % BlockSize == 0)
            blocks_.push_back(pos);
        ReadRecord(records_, pos);
    }
}

AnsiString TStrings::operator[](int index) const
{
    if (index < 0 || index >= Count())
    {
        RaiseIndexError(index);
    }
    std::size_t pos = RecordAt(static_cast<std::size_t>(index));
    return AnsiString(ReadRecord(records_, pos));
}

void TStrings::Put(int index, const AnsiString& text)
{
    if (index < 0 || index >= Count())
    {
        RaiseIndexError(index);
    }
    const std::size_t start = RecordAt(static_cast<std::size_t>(index));
    std::size_t end = start;
    ReadRecord(records_, end);
    records_.replace(start, end - start, Record(text));
    IndexBlocksFrom(static_cast<std::size_t>(index) + 1);
    Changed();
}

int TStrings::Add(std::string_view text)
{
    if (count_ % BlockSize == 0)
        blocks_.push_back(records_.size());
    AppendLength(records_, text.size());
    records_.append(text);
    ++count_;
    Changed();
    return Count() - 1;
}

void TStrings::Reserve(std::size_t count, std::size_t textBytes)
{
    // Two bytes say the length of a text under 16 KiB.
    records_.reserve(records_.size() + textBytes + 2 * count);
    blocks_.reserve((count_ + count) / BlockSize + 1);
}

void TStrings::Insert(int index, const AnsiString& text)
{
    if (index < 0 || index > Count())
    {
        RaiseIndexError(index);
    }
    const auto at = static_cast<std::size_t>(index);
    const std::size_t start = at == count_ ? records_.size() : RecordAt(at);
    records_.insert(start, Record(text));
    ++count_;
    IndexBlocksFrom(at);
    Changed();
}

void TStrings::Delete(int index)
{
    if (index < 0 || index >= Count())
    {
        RaiseIndexError(index);
    }
    const auto at = static_cast<std::size_t>(index);
    const std::size_t start = RecordAt(at);
    std::size_t end = start;
    ReadRecord(records_, end);
    records_.erase(start, end - start);
    --count_;
    IndexBlocksFrom(at);
    Changed();
}

void TStrings::Clear()
{
    records_.clear();
    blocks_.clear();
    count_ = 0;
    Changed();
}

int TStrings::IndexOf(std::string_view text) const noexcept
{
    int i = 0;
    for (const std::string_view item : *this)
    {
        if (item == text)
        {
            return i;
        }
        ++i;
    }
    return -1;
}

void TStrings::Assign(const TStrings& other)
{
    *this = other;
}

std::vector<AnsiString> TStrings::Items() const
{
    std::vector<AnsiString> items;
    items.reserve(count_);
    for (const std::string_view item : *this)
        items.emplace_back(item);
    return items;
}

AnsiString TStrings::DelimitedText() const
{
    return JoinDelimited(*this, TDelimitedRule{Delimiter, QuoteChar, StrictDelimiter});
}

// Two splits: the first sizes the buffer, so that a text of many fields
// never holds the buffer twice while it grows.
void TStrings::SetFields(std::string_view text, const TDelimitedRule& rule)
{
    std::string scratch;
    std::size_t bytes = 0;
    std::size_t count = 0;
    ForEachDelimitedField(text, rule, scratch, [&](std::string_view field) {
        bytes += LengthSize(field.size()) + field.size();
        ++count;
        return true;
    });
    TStrings list;
    list.records_.reserve(bytes);
    list.blocks_.reserve((count + BlockSize - 1) / BlockSize);
    ForEachDelimitedField(text, rule, scratch, [&](std::string_view field) {
        list.Add(field);
        return true;
    });
    records_ = std::move(list.records_);
    blocks_ = std::move(list.blocks_);
    count_ = list.count_;
    Changed();
}

void TStrings::SetDelimitedText(const AnsiString& text)
{
    SetFields(text, TDelimitedRule{Delimiter, QuoteChar, StrictDelimiter});
}

AnsiString TStrings::CommaText() const
{
    return JoinDelimited(*this, CommaRule);
}

void TStrings::SetCommaText(const AnsiString& text)
{
    SetFields(text, CommaRule);
}

AnsiString TStrings::Text() const
{
    AnsiString out;
    out.reserve(records_.size() + count_);
    for (const std::string_view line : *this)
    {
        out += line;
        out += "\r\n";
    }
    return out;
}

void TStrings::SetText(const AnsiString& text)
{
    std::size_t bytes = 0;
    std::size_t count = 0;
    std::string_view line;
    for (TTextLines lines(text); lines.Next(line); ++count)
        bytes += LengthSize(line.size()) + line.size();
    TStrings list;
    list.records_.reserve(bytes);
    list.blocks_.reserve((count + BlockSize - 1) / BlockSize);
    for (TTextLines lines(text); lines.Next(line);)
        list.Add(line);
    records_ = std::move(list.records_);
    blocks_ = std::move(list.blocks_);
    count_ = list.count_;
    Changed();
}

void TStrings::LoadFromFile(const FsPath& path)
{
    std::string bytes;
    if (ReadWholeFile(path, bytes) != TReadStatus::Ok)
    {
        RaiseFileOpenError(PathForMessage(path));
    }
    SetText(bytes);
}

void TStrings::SaveToFile(const FsPath& path) const
{
    if (!ReplaceFile(path, Text()))
    {
        RaiseFileCreateError(PathForMessage(path));
    }
}

void TStrings::Changed()
{
    if (OnChange)
    {
        OnChange();
    }
}
