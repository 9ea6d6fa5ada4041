/*
 * TMemIniFile keeps an INI file in memory. The constructor reads the whole file once into a
 * document that can be shared with the profile functions' parsed copy, and reads answer from it.
 * The first write copies that document into a private one and drops the shared reference, so later
 * reads see the writes. UpdateFile writes the serialized document back, clears the profile cache,
 * and raises a file-create error when nothing was written.
 */
#include "platform/IniFiles.h"

#include "platform/FileErrors.h"
#include "platform/Files.h"
#include "platform/IniDocument.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/SysUtils.h"

#include <optional>

struct TMemIniFile::TData
{
    AnsiString FileName;
    std::optional<FsPath> Path;
    // Shared with the profile functions until the first write.
    std::shared_ptr<const TIniDocument> Read = std::make_shared<const TIniDocument>();
    std::optional<TIniDocument> Written;
    bool ReadFailed = false;

    const TIniDocument& Document() const { return Written ? *Written : *Read; }
    TIniDocument& WritableDocument()
    {
        if (!Written)
        {
            // Copy on write: the shared document may also be held by the profile functions, so it
            // is never changed in place.
            Written.emplace(*Read);
            Read.reset();
        }
        return *Written;
    }
};

TMemIniFile::TMemIniFile(const AnsiString& fileName) : data_(std::make_unique<TData>())
{
    data_->FileName = fileName;
    data_->Path = NativePath(fileName);
    if (!data_->Path)
    {
        // Without a native path, reads answer from the empty document and UpdateFile raises.
        return;
    }
    std::string content;
    const TReadStatus status = ReadWholeFile(*data_->Path, content);
    if (status == TReadStatus::Ok)
    {
        // A missing file keeps the empty document without marking a failure, so UpdateFile creates
        // the file.
        data_->Read = SharedIniDocument(std::move(content));
    }
    else if (status != TReadStatus::NotFound)
    {
        data_->ReadFailed = true;
    }
}

TMemIniFile::~TMemIniFile() = default;

const AnsiString& TMemIniFile::FileName() const noexcept
{
    return data_->FileName;
}

AnsiString TMemIniFile::ReadString(const AnsiString& section, const AnsiString& key,
                                   const AnsiString& defaultValue) const
{
    return data_->Document().Value(section, key).value_or(defaultValue);
}

int TMemIniFile::ReadInteger(const AnsiString& section, const AnsiString& key,
                             int defaultValue) const
{
    const std::optional<std::string> value = data_->Document().Value(section, key);
    // A value that StrToIntDef cannot convert also gives defaultValue.
    return value ? StrToIntDef(*value, defaultValue) : defaultValue;
}

void TMemIniFile::WriteString(const AnsiString& section, const AnsiString& key,
                              const AnsiString& value)
{
    // Set's result is dropped: a name it refuses changes nothing.
    data_->WritableDocument().Set(section, key, value);
}

bool TMemIniFile::SectionExists(const AnsiString& section) const
{
    return data_->Document().HasSection(section);
}

bool TMemIniFile::ValueExists(const AnsiString& section, const AnsiString& key) const
{
    return data_->Document().Value(section, key).has_value();
}

bool TMemIniFile::ReadFailed() const noexcept
{
    return data_->ReadFailed;
}

void TMemIniFile::UpdateFile()
{
    // A file that could not be read would lose everything it holds.
    const bool written = data_->Path && !data_->ReadFailed &&
                         ReplaceFile(*data_->Path, data_->Document().Serialize());
    // The cache is cleared whether or not the write happened, and before any raise.
    ClearProfileCache();
    if (!written)
    {
        RaiseFileCreateError(data_->FileName);
    }
}
