#include "MeteoData/Tessivar/World.h"

#include "MeteoData/Tessivar/Database.h"

#include "platform/Classes.h"
#include "platform/FileIo.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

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

// One file of a save: how it was found, and the bytes it gets.
struct TTarget
{
    const char* Name;
    AnsiString Line;
    TFileHandle File;
    bool Exists = false;
    std::uint64_t FormerSize = 0;
    AnsiString Text;
};

// One save of a record: a line appended to each of several files, all or
// none, in the steps below. The journal undoes whatever the steps before a
// failure did, and a kill at any point is undone by the next save.
class TMonthlySave
{
public:
    TMonthlySave(TDatabase& database, std::vector<TTarget> targets)
        : database_(database), journal_(database), targets_(std::move(targets))
    {
    }

    bool Run()
    {
        return OpenFiles() && WriteJournal() && CreateMissing() && AppendLines() && SyncFiles() &&
               journal_.Commit();
    }

private:
    // Only a readable regular file or nothing is taken, each opened before
    // anything is written: a dangling link fails the exclusive creation,
    // anything else the open.
    bool OpenFiles()
    {
        for (TTarget& target : targets_)
        {
            TFileStat stat;
            const int rc =
                target.File.Open(database_.Fd(), FsPath(target.Name), TOpenMode::Append, &stat);
            target.Exists = rc == 0;
            if (rc != 0 && rc != -ENOENT)
                return false;
            target.FormerSize = stat.Size;
            // A last line without its break would otherwise swallow this one.
            bool endsWithBreak = true;
            if (target.Exists && target.FormerSize > 0)
            {
                unsigned char last = 0;
                if (target.File.ByteAt(target.FormerSize - 1, last) != 0)
                    return false;
                endsWithBreak = last == '\n';
            }
            target.Text = endsWithBreak ? AnsiString() : AnsiString("\r\n");
            target.Text += target.Line;
            target.Text += "\r\n";
            // Within the size that every later save reads the file with.
            if (target.Text.size() > MaxFileRead ||
                target.FormerSize > MaxFileRead - target.Text.size())
                return false;
        }
        return true;
    }

    bool WriteJournal()
    {
        for (const TTarget& target : targets_)
        {
            if (target.Exists)
                journal_.Append(target.Name, target.FormerSize, target.Text);
            else
                journal_.Create(target.Name, target.Text);
        }
        return journal_.Begin();
    }

    bool CreateMissing()
    {
        for (TTarget& target : targets_)
        {
            if (!target.Exists && target.File.Open(database_.Fd(), FsPath(target.Name),
                                                   TOpenMode::CreateExclusive) != 0)
                return false;
        }
        return true;
    }

    bool AppendLines()
    {
        for (TTarget& target : targets_)
        {
            if (target.File.WriteAll(target.Text) != 0)
                return false;
        }
        return true;
    }

    // Every line written first, then each file synced; the new names on the
    // disk before the journal goes.
    bool SyncFiles()
    {
        bool created = false;
        for (TTarget& target : targets_)
        {
            if (target.File.Sync() != 0 || target.File.Close() != 0)
                return false;
            created = created || !target.Exists;
        }
        return !created || database_.SyncFolder() == 0;
    }

    TDatabase& database_;
    // Declared before the files, so that they are closed before it undoes.
    TJournal journal_;
    std::vector<TTarget> targets_;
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
    return NamesFitOneLine() && NamesWithinLine() && CoordinateFinite() &&
           Location::DegreesMinutesRepresentable(Coordinate.Latitude) &&
           Location::DegreesMinutesRepresentable(Coordinate.Longitude) && AllFinite(Temperature) &&
           AllFinite(Ltemp) && AllFinite(Htemp) && AllFinite(Nissha) && AllFinite(Tempkaiki) &&
           AllFinite(Snow) && AllFinite(Aneal);
}

bool TWorld::Save(const AnsiString& folder)
{
    return Writable() && OpenAndSave(folder);
}

bool TWorld::SaveInto(TDatabase& database)
{
    if (!Writable())
        return false;
    // The record kind and series of each of the database's monthly files, in
    // their order.
    struct TFile
    {
        unsigned int Kind;
        const std::vector<double>* Values;
    };
    const std::array<TFile, MonthlyFileNames.size()> files{{
        {0, &Temperature},
        {1, &Ltemp},
        {2, &Htemp},
        {3, &Nissha},
        {4, &Tempkaiki},
        {5, &Snow},
        {6, &Aneal},
        // The site list comes last: a site stands in it only with all its series.
        {SiteListKind, nullptr},
    }};
    std::vector<TTarget> targets(files.size());
    try
    {
        for (std::size_t i = 0; i < files.size(); ++i)
        {
            const std::vector<double>* values = files[i].Values;
            targets[i].Name = MonthlyFileNames[i];
            targets[i].Line =
                values ? RecordLine(files[i].Kind, values->data(), values->data() + values->size())
                       : RecordLine(files[i].Kind, nullptr, nullptr);
            if (targets[i].Line.size() > MaxLine)
                return false;
        }
    }
    catch (const Exception&)
    {
        return false;
    }
    return TMonthlySave(database, std::move(targets)).Run();
}

} // namespace Meteo::Tessivar
