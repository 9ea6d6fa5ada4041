#include "MeteoData/Tessivar/World.h"

#include "platform/Classes.h"
#include "platform/FileIo.h"
#include "platform/FolderLock.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace Meteo::Tessivar
{

namespace
{

constexpr unsigned int SiteListKind = 8;

void Assign(std::vector<double>& series, int index, double value)
{
    series.at(static_cast<std::size_t>(index < 0 ? series.size() : index)) = value;
}

bool AllFinite(const std::vector<double>& series) noexcept
{
    for (const double value : series)
    {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

// One file of a save: how it was found, so that it can be put back.
struct TTarget
{
    FsPath Path;
    TFileHandle File;
    bool Created = false;
    bool Touched = false;
    std::uint64_t FormerSize = 0;
    bool EndsWithBreak = true;
};

// Appends one line to each of several files, all or none, each file synced
// after its append.
class TAppendAll
{
public:
    TAppendAll(std::size_t count, std::size_t maxSize) : targets_(count), maxSize_(maxSize) {}
    ~TAppendAll()
    {
        if (!committed_)
            Rollback();
    }
    TAppendAll(const TAppendAll&) = delete;
    TAppendAll& operator=(const TAppendAll&) = delete;

    // Only a readable regular file or nothing is taken: a dangling link fails
    // the exclusive creation, anything else the open.
    bool Open(std::size_t i, const FsPath& path)
    {
        TTarget& target = targets_[i];
        target.Path = path;
        TFileStat stat;
        int rc = target.File.Open(path, TOpenMode::Append, &stat);
        if (rc == -ENOENT)
        {
            rc = target.File.Open(path, TOpenMode::CreateExclusive, &stat);
            target.Created = rc == 0;
        }
        if (rc != 0)
            return false;
        target.FormerSize = stat.Size;
        if (target.FormerSize > 0)
        {
            unsigned char last = 0;
            if (target.File.ByteAt(target.FormerSize - 1, last) != 0)
                return false;
            target.EndsWithBreak = last == '\n';
        }
        return true;
    }

    bool Write(std::size_t i, const AnsiString& line)
    {
        TTarget& target = targets_[i];
        // A last line without its break would otherwise swallow this one.
        AnsiString text = target.EndsWithBreak ? AnsiString() : AnsiString("\r\n");
        text += line;
        text += "\r\n";
        // Within the size that every later save reads the file with.
        if (text.size() > maxSize_ || target.FormerSize > maxSize_ - text.size())
            return false;
        target.Touched = true;
        return target.File.WriteAll(text) == 0;
    }

    bool SyncAndCloseAll()
    {
        bool ok = true;
        for (TTarget& target : targets_)
        {
            if (target.File.IsOpen() && (target.File.Sync() != 0 || target.File.Close() != 0))
                ok = false;
        }
        return ok;
    }

    bool CreatedAny() const noexcept
    {
        for (const TTarget& target : targets_)
        {
            if (target.Created)
                return true;
        }
        return false;
    }

    void Commit() noexcept { committed_ = true; }

private:
    void Rollback() noexcept
    {
        IFileIo& io = FileIo();
        for (TTarget& target : targets_)
        {
            if (target.Created)
            {
                target.File.Close();
                io.Remove(target.Path);
            }
            else if (target.Touched)
            {
                if (target.File.IsOpen() || target.File.Open(target.Path, TOpenMode::Append) == 0)
                    target.File.Truncate(target.FormerSize);
                target.File.Close();
            }
        }
    }

    std::vector<TTarget> targets_;
    std::size_t maxSize_;
    bool committed_ = false;
};

} // namespace

TWorld::TWorld()
{
    SetDefaults();
}

void TWorld::SetDefaults()
{
    Temperature.assign(12, 0.0);
    Ltemp.assign(12, 0.0);
    Htemp.assign(12, 0.0);
    Nissha.assign(12, 0.0);
    Tempkaiki.assign(3, 0.0);
    Snow.assign(12, 1.0);
    Aneal.assign(12, 1.0);
    Spectrum.assign(12, 1.0);
    SetTempkaiki(0, 1.0);
    SetTempkaiki(1, 45.0);
    SetTempkaiki(2, 0.0);
}

void TWorld::SetTemperature(int index, double value)
{
    Assign(Temperature, index, value);
}

void TWorld::SetLtemp(int index, double value)
{
    Assign(Ltemp, index, value);
}

void TWorld::SetHtemp(int index, double value)
{
    Assign(Htemp, index, value);
}

void TWorld::SetNissha(int index, double value)
{
    Assign(Nissha, index, value);
}

void TWorld::SetTempkaiki(int index, double value)
{
    Assign(Tempkaiki, index, value);
}

AnsiString TWorld::RecordLine(unsigned int kind, const double* first, const double* last) const
{
    const char separator = DecimalSeparator();
    TStringList fields;
    const auto addPosition = [&](bool withSite)
    {
        if (withSite)
            fields.Add(Site);
        fields.Add(Coordinate.IsSouth() ? "1" : "0");
        fields.Add(IntToStr(Coordinate.LatitudeDegree()));
        fields.Add(IntToStr(Coordinate.LatitudeMinute()));
        fields.Add(Coordinate.IsWest() ? "1" : "0");
        fields.Add(IntToStr(Coordinate.LongitudeDegree()));
        fields.Add(IntToStr(Coordinate.LongitudeMinute()));
        fields.Add(FloatToStr(Coordinate.Altitude, separator));
    };
    switch (kind)
    {
    case 0:
    case 1:
    case 2:
    case 3:
        addPosition(true);
        break;
    case 4:
    case 5:
    case 6:
        fields.Add(Site);
        break;
    case SiteListKind:
        fields.Add(IntToStr(Code));
        fields.Add(Site);
        fields.Add(Country);
        fields.Add(IntToStr(Region));
        addPosition(false);
        break;
    default:
        break;
    }
    for (const double* value = first; value != last; ++value)
        fields.Add(FormatFloat("0.00", *value, separator));
    return fields.CommaText();
}

bool TWorld::Writable() const noexcept
{
    return NamesFitOneLine() && CoordinateFinite() &&
           Location::DegreesMinutesRepresentable(Coordinate.Latitude) &&
           Location::DegreesMinutesRepresentable(Coordinate.Longitude) &&
           AllFinite(Temperature) && AllFinite(Ltemp) && AllFinite(Htemp) && AllFinite(Nissha) &&
           AllFinite(Tempkaiki) && AllFinite(Snow) && AllFinite(Aneal);
}

bool TWorld::Save(const AnsiString& folder)
{
    if (!Writable())
        return false;

    struct TFile
    {
        unsigned int Kind;
        const std::vector<double>* Values;
        const char* Name;
    };
    const std::array<TFile, 8> files{{
        {0, &Temperature, "Temperature_USER.CSV"},
        {1, &Ltemp, "Ltemp_USER.CSV"},
        {2, &Htemp, "Htemp_USER.CSV"},
        {3, &Nissha, "Nissha_USER.CSV"},
        {4, &Tempkaiki, "Tempkaiki_USER.CSV"},
        {5, &Snow, "Snow_USER.CSV"},
        {6, &Aneal, "Aneal_USER.CSV"},
        // The site list comes last: a site stands in it only with all its series.
        {SiteListKind, nullptr, "Vodiv_USER.CSV"},
    }};

    std::array<AnsiString, 8> lines;
    std::array<FsPath, 8> paths;
    try
    {
        for (std::size_t i = 0; i < files.size(); ++i)
        {
            const std::vector<double>* values = files[i].Values;
            lines[i] = values ? RecordLine(files[i].Kind, values->data(),
                                           values->data() + values->size())
                              : RecordLine(files[i].Kind, nullptr, nullptr);
            if (lines[i].size() > MaxLine)
                return false;
            const std::optional<FsPath> path = NativePath(folder + files[i].Name);
            if (!path)
                return false;
            paths[i] = *path;
        }
    }
    catch (const Exception&)
    {
        return false;
    }

    const std::optional<FsPath> meteoPath = FolderOfFile(folder + files[0].Name);
    if (!meteoPath)
        return false;
    // Row k of all eight files belongs to one site only while no other save
    // appends between them.
    TFolderLock lock;
    if (lock.Acquire(*meteoPath) != 0)
        return false;

    // Declared after the lock, so that a roll-back happens while it is held.
    TAppendAll append(files.size(), MaxFile);
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        if (!append.Open(i, paths[i]))
            return false;
    }
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        if (!append.Write(i, lines[i]))
            return false;
    }
    if (!append.SyncAndCloseAll())
        return false;
    if (append.CreatedAny() && lock.Sync() != 0)
        return false;
    append.Commit();
    return true;
}

} // namespace Meteo::Tessivar
