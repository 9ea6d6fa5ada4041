#pragma once
// The user weather database opened for saving: its Meteo folder locked
// against every other save (TFolderLock), and put right after a save that
// was killed or failed halfway.
//
// A save that changes the database first writes down in a journal, in the
// Meteo folder, what it is about to do: each file it appends to with its
// size before and after, each file and folder it makes. The journal is on
// the disk before anything else changes, and goes once everything is on the
// disk. A journal that is still there names a save that never answered yes:
// undoing it (each file cut back to its size before, each new file and
// folder removed) leaves the database as it was before that save. Every
// save undoes such a journal before anything else, and a save that fails
// undoes its own the same way.
#include "platform/CodePage.h"
#include "platform/FolderLock.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Meteo::Tessivar
{

inline constexpr const char* JournalName = ".journal";

// The temporary name of data file n while it is written: "." n ".CSV."
// and two numbers that keep it apart from any other, ".tmp".
std::string HourlyTemporaryName(int n);
bool IsHourlyTemporary(std::string_view name) noexcept;

class TDatabase
{
public:
    TDatabase() = default;
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    // folder: the Meteo folder as the importer passes it. Waits for the lock,
    // then undoes the journal that a save left and removes the temporary
    // files of saves that were killed (only names of our own forms). False
    // when the lock cannot be had or the journal cannot be undone: nothing is
    // written then.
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

    // A file that grows from before to after bytes.
    void Append(std::string name, std::uint64_t before, std::uint64_t after);
    // A file that the save makes, at most size bytes; one that was there
    // and that no site names may be replaced by it.
    void Create(std::string name, std::uint64_t size);
    void MakeFolder(std::string name);
    // A temporary file that the save may leave behind.
    void Temporary(std::string name);

    // The journal written and synced, and its name in the folder synced:
    // from now on the save may change the database.
    bool Begin();
    // The save is on the disk: the journal goes, and its going is synced.
    // False when that fails; the save is undone then, with its journal
    // written again first (a save whose journal cannot be written again
    // stays whole).
    bool Commit();

    // The text of a journal, and back; Parse answers false, and takes no
    // entry, for a text that is not a whole journal (one cut short, or naming
    // anything but a file of the database).
    std::string Text() const;
    bool Parse(std::string_view text);
    // Everything that the entries name put back as it was before the save, in
    // the reverse order, stopping at the first step that fails; then, once
    // all of it is on the disk, the journal itself removed. True when all of
    // it went well; otherwise the journal stays for the next save to undo.
    bool Undo();

private:
    enum class TKind
    {
        Append,
        Create,
        Folder,
        Temporary,
    };
    struct TEntry
    {
        TKind Kind;
        std::string Name;
        std::uint64_t Before = 0;
        std::uint64_t After = 0;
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
    TUndone UndoEntry(const TEntry& entry, TRemoved& removed);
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
