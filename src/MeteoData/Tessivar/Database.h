#pragma once
// The user weather database opened for saving: its Meteo folder locked
// against every other save (TFolderLock), and put right after a save that
// was killed or failed halfway.
//
// A save that changes the database first writes down in a journal, in the
// Meteo folder, what it is about to do: each file it appends to with its
// size before and the bytes it appends, each file it makes with its content
// (or, for a data file, its size and SHA-256), each folder it makes. The
// journal is on the disk before anything else changes, and goes once
// everything is on the disk. A journal that is still there names a save that
// never answered yes: undoing it (each file cut back to its size before,
// each new file and folder removed) leaves the database as it was before
// that save. Every save undoes such a journal before anything else, and a
// save that fails undoes its own the same way; a journal is undone only
// where every byte it would take away is still its save's own.
#include "platform/CodePage.h"
#include "platform/FileIo.h"
#include "platform/FolderLock.h"
#include "platform/Sha256.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Meteo::Tessivar
{

// The files of the database, relative to the Meteo folder: the monthly part
// in the order a save appends to it (the site list last), and the hourly
// part, an index and in the folder Hourly one data file per site.
inline constexpr std::array<const char*, 8> MonthlyFileNames = {
    "Temperature_USER.CSV", "Ltemp_USER.CSV", "Htemp_USER.CSV", "Nissha_USER.CSV",
    "Tempkaiki_USER.CSV",   "Snow_USER.CSV",  "Aneal_USER.CSV", "Vodiv_USER.CSV",
};
inline constexpr const char* HourlyIndexName = "Vodiv_USER_Hourly.CSV";
inline constexpr const char* HourlyFolderName = "Hourly";
// The name of data file n in the Hourly folder: n ".CSV".
std::string HourlyDataName(int n);
// The same relative to the Meteo folder: "Hourly/" n ".CSV".
std::string HourlyDataPath(int n);

inline constexpr const char* JournalName = ".journal";

// The temporary name of data file n while it is written: "." n ".CSV."
// and two numbers that keep it apart from any other, ".tmp".
std::string HourlyTemporaryName(int n);

// The checks of names, each safe for a name of any length and bytes. What a
// journal may name is only these, so that no journal, whoever wrote it, makes
// a save touch anything else.
// A temporary name in the Hourly folder.
bool IsHourlyTemporary(std::string_view name) noexcept;
// "Hourly/" n ".CSV", n decimal digits.
bool IsDataFile(std::string_view name) noexcept;
// One of the monthly files or the hourly index.
bool IsAppendedFile(std::string_view name) noexcept;

class TDatabase
{
public:
    TDatabase() = default;
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    // folder: the Meteo folder as the importer passes it. Waits for the lock,
    // then undoes the journal that a save left and removes the temporary
    // files of saves that were killed (only names of our own forms). False
    // when the lock cannot be had, or the journal cannot be read (it is read
    // only as a regular file of the folder, never through a link) or undone:
    // nothing is written then.
    bool Open(const AnsiString& folder);

    const AnsiString& Folder() const noexcept { return folder_; }
    // The locked Meteo folder; every name of a save is relative to it.
    int Fd() const noexcept { return lock_.Fd(); }
    int SyncFolder() { return lock_.Sync(); }

private:
    bool UndoLeftJournal();
    void RemoveLeftovers();

    AnsiString folder_;
    TFolderLock lock_;
};

// What one save is about to change, in the order it changes it. Names are
// relative to the Meteo folder.
class TJournal
{
public:
    explicit TJournal(TDatabase& database) : database_(database) {}
    // Undoes the save unless it was committed.
    ~TJournal();
    TJournal(const TJournal&) = delete;
    TJournal& operator=(const TJournal&) = delete;

    // A file of before bytes that the save appends bytes to.
    void Append(std::string name, std::uint64_t before, std::string_view bytes);
    // A file that the save makes and then appends bytes to.
    void Create(std::string name, std::string_view bytes);
    // A file that the save writes under another name and moves into place
    // whole; one that was there and that no site names may be replaced by it.
    void Place(std::string name, std::string_view content);
    void MakeFolder(std::string name);
    // A temporary file that the save may leave behind.
    void Temporary(std::string name);

    // The journal written and synced, and its name in the folder synced:
    // from now on the save may change the database. With it go the sizes of
    // the database files that no entry names, which tell whether later saves
    // followed a save that got all its bytes to the disk.
    bool Begin();
    // The save is on the disk: the journal goes, and its going is synced.
    // False when that fails; the save is undone then, with its journal
    // written again first (a save whose journal cannot be written again
    // stays whole).
    bool Commit();

    // The text of a journal, and back; Parse answers false, and takes no
    // entry, for a text that is not a whole journal of this build (one cut
    // short, of another version, naming anything but a file of the database
    // or one file twice).
    std::string Text() const;
    bool Parse(std::string_view text);
    // The save undone, all of it or nothing: first every entry is checked,
    // then everything that the entries name is put back as it was before the
    // save, in the reverse order, stopping at the first step that fails;
    // then, once all of it is on the disk, the journal itself removed. Where
    // a file holds bytes that are not the save's (another program saved
    // since, or the journal came back after its save committed and later
    // saves followed), the journal is stale: nothing is undone, and only the
    // journal and the temporary files it names go. True when all of it went
    // well; otherwise the journal stays for the next save.
    bool Undo();

private:
    enum class TKind
    {
        Append,
        Create,
        Place,
        Folder,
        Temporary,
        // A database file the save leaves alone, of Before bytes.
        Untouched,
    };
    struct TEntry
    {
        TKind Kind = TKind::Append;
        std::string Name;
        std::uint64_t Before = 0;
        // What an append or a creation writes.
        std::string Bytes;
        // What a placed file holds.
        std::uint64_t Size = 0;
        TSha256Digest Hash{};
    };

    // What a file that an entry names holds of its save's bytes.
    enum class THeld
    {
        Nothing,
        Part,
        All,
        // Bytes of another, or not the file the save made.
        Foreign,
    };
    struct TChecked
    {
        THeld Held = THeld::Nothing;
        // An appended file, open for cutting it back.
        TFileHandle File;
    };

    enum class TUndone
    {
        Done,
        // Undone as far as it goes, but the journal must stay for the next
        // save: the undoing is not on the disk, or a temporary file stays.
        KeepJournal,
        Failed,
    };
    struct TRemoved
    {
        bool InMeteo = false;
        bool InHourly = false;
    };
    TEntry& Add(TKind kind, std::string name);
    // What a file holds of the save's bytes ours, where found are its bytes
    // past its size before.
    static THeld Compare(std::string_view found, std::string_view ours) noexcept;
    // Whether the file of an append, creation or placing still holds the
    // save's bytes; false when that cannot be seen.
    bool Check(const TEntry& entry, TChecked& checked);
    // Whether every database file that no entry changes is as Begin saw it.
    bool Untouched() const;
    TUndone UndoEntry(const TEntry& entry, TChecked& checked, TRemoved& removed);
    // Only the temporary files go, then the journal.
    bool Drop();
    bool RemoveJournal();
    // The journal file written and synced; its name is not synced.
    bool WriteFile();

    TDatabase& database_;
    std::vector<TEntry> entries_;
    // The journal in the folder is this one's: written by Begin, or read.
    bool ownsFile_ = false;
    bool committed_ = false;
    bool undone_ = false;
};

} // namespace Meteo::Tessivar
