#pragma once
// The user's folders of one test, and readers and records that do what a
// test tells them and log what was asked of them.
#include "Brisvane/Importer.h"
#include "MeteoData/Tessivar/Database.h"
#include "MeteoData/Tessivar/TessiFormat.h"

#include "support/TempDir.h"
#include "support/localization/CurrentTranslation.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace importer_test
{

using testing_support::TempDir;

// A program folder, a home with a documents folder, and no user-dirs file
// that could name another.
class TUserFolders
{
public:
    TUserFolders()
    {
        testing_support::MakeDirs(Program());
        testing_support::MakeDirs(Documents());
    }

    std::string Program() const { return root_ / "program"; }
    std::string Documents() const { return root_ / "home/Documents"; }
    std::string Suite() const { return Documents() + "/Tessivar ver. 4.3E"; }
    std::string Meteo() const { return Suite() + "/Meteo"; }
    std::string Root() const { return root_.Path(); }

private:
    TempDir root_;
    testing_support::ScopedEnv documents_{"XDG_DOCUMENTS_DIR", nullptr};
    testing_support::ScopedEnv config_{"XDG_CONFIG_HOME", root_ / "config"};
    testing_support::ScopedEnv home_{"HOME", root_ / "home"};
    testing_support::ScopedProgramFolder program_{Program()};
};

enum class TThrowAt
{
    Nowhere,
    Read,
    Getter,
    Convert,
    Save,
};

struct TReaderScript
{
    bool ReadAnswer = true;
    bool SaveAnswer = true;
    TThrowAt ThrowAt = TThrowAt::Nowhere;
    bool NoHeader = false;
    Meteo::Location::TCoordinate Coordinate;
    AnsiString Name;
    double TimeZone = 0.0;
};

// What the fakes saw; "alive" counts the objects not yet deleted.
struct TReaderLog
{
    std::vector<int> Types;
    std::vector<AnsiString> Paths;
    std::vector<std::string> Calls;
    int Alive = 0;
    // The record as it was saved.
    int Code = -1;
    int Region = -1;
    AnsiString Country;
    AnsiString Site;
    Meteo::Location::TCoordinate Coordinate;
    AnsiString Folder;
};

class TFakeRecord : public Meteo::Tessivar::TTessiFormat
{
public:
    TFakeRecord(const TReaderScript& script, TReaderLog& log) : script_(script), log_(log)
    {
        ++log_.Alive;
        // What a reader takes from the file's header, to be replaced.
        Code = 9;
        Region = 2;
        Country = "FROMFILE";
        Site = "File Site";
        Coordinate.Latitude = 1.0;
    }
    ~TFakeRecord() override
    {
        --log_.Alive;
        log_.Calls.push_back("~record");
    }

    bool Save(const AnsiString& folder) override { return Saved(folder); }
    bool SaveInto(Meteo::Tessivar::TDatabase& database) override
    {
        return Saved(database.Folder());
    }

private:
    bool Saved(const AnsiString& folder)
    {
        log_.Calls.push_back("Save");
        log_.Code = Code;
        log_.Region = Region;
        log_.Country = Country;
        log_.Site = Site;
        log_.Coordinate = Coordinate;
        log_.Folder = folder;
        if (script_.ThrowAt == TThrowAt::Save)
            throw std::runtime_error("save");
        return script_.SaveAnswer;
    }

    const TReaderScript& script_;
    TReaderLog& log_;
};

// What both kinds of reader share: they count themselves and log their reads.
class TFakeReaderBase
{
protected:
    TFakeReaderBase(const TReaderScript& script, TReaderLog& log, const char* kind)
        : script_(script), log_(log), kind_(kind)
    {
        ++log_.Alive;
    }
    ~TFakeReaderBase()
    {
        --log_.Alive;
        log_.Calls.push_back(std::string("~") + kind_);
    }

    bool LogRead(const AnsiString& path)
    {
        log_.Paths.push_back(path);
        log_.Calls.push_back("Read");
        if (script_.ThrowAt == TThrowAt::Read)
            throw std::runtime_error("read");
        return script_.ReadAnswer;
    }

    const TReaderScript& script_;
    TReaderLog& log_;
    const char* kind_;
};

class TFakeHeader : public Meteo::IHeader, private TFakeReaderBase
{
public:
    TFakeHeader(const TReaderScript& script, TReaderLog& log)
        : TFakeReaderBase(script, log, "header")
    {
    }

    bool Read(const AnsiString& path) override { return LogRead(path); }
    AnsiString GetName() const override
    {
        log_.Calls.push_back("GetName");
        if (script_.ThrowAt == TThrowAt::Getter)
            throw std::runtime_error("name");
        return script_.Name;
    }
    Meteo::Location::TCoordinate GetCoordinate() const override
    {
        log_.Calls.push_back("GetCoordinate");
        return script_.Coordinate;
    }
    double GetTimeZone() const override
    {
        log_.Calls.push_back("GetTimeZone");
        return script_.TimeZone;
    }
};

class TFakeFormat : public Meteo::IFormat, private TFakeReaderBase
{
public:
    TFakeFormat(const TReaderScript& script, TReaderLog& log)
        : TFakeReaderBase(script, log, "format")
    {
    }

    bool Read(const AnsiString& path) override { return LogRead(path); }
    std::unique_ptr<Meteo::Tessivar::TTessiFormat> Convert() override
    {
        log_.Calls.push_back("Convert");
        if (script_.ThrowAt == TThrowAt::Convert)
            throw std::runtime_error("convert");
        return std::make_unique<TFakeRecord>(script_, log_);
    }
};

// Installed for its own lifetime.
class TFakeReaders : public Meteo::Import::IReaderFactory
{
public:
    std::unique_ptr<Meteo::IHeader> CreateHeader(int type) override
    {
        Log.Types.push_back(type);
        if (Script.NoHeader)
            return nullptr;
        return std::make_unique<TFakeHeader>(Script, Log);
    }
    std::unique_ptr<Meteo::IFormat> CreateFormat(int type) override
    {
        Log.Types.push_back(type);
        return std::make_unique<TFakeFormat>(Script, Log);
    }

    TReaderScript Script;
    TReaderLog Log;

private:
    Meteo::Import::TReaderFactoryScope scope_{*this};
};

} // namespace importer_test
