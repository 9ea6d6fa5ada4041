#pragma once
// Files and folders.
#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The folder of the running program (from /proc/self/exe), in the code page,
// ending with "/". Computed on first use; safe during static initialisation.
// Empty when it cannot be found or named in the code page.
AnsiString ProgramFolder() noexcept;
// Tests only: make ProgramFolder answer folder (it should end with "/");
// the empty text returns to the real folder.
void SetProgramFolder(const AnsiString& folder);

// A regular file (symbolic links followed).
bool FileExists(const FsPath& path) noexcept;
bool DirectoryExists(const FsPath& path) noexcept;
// Anything of that name, file or folder; the name is taken literally (no wildcards).
bool PathExists(const FsPath& path) noexcept;
// Creates the folder and every missing parent; true when the folder exists
// afterwards (a file in the way gives false).
bool ForceDirectories(const FsPath& path) noexcept;

// Up to and including the last separator ("\" or "/", walking characters);
// empty when there is none.
AnsiString ExtractFilePath(const AnsiString& fileName);
// What follows the last separator.
AnsiString ExtractFileName(const AnsiString& fileName);
// An absolute name: a relative name is put behind the current directory ("/"
// between them); nothing is collapsed. Empty when the current directory cannot
// be named.
AnsiString ExpandFileName(const AnsiString& fileName);

bool SetCurrentDir(const FsPath& dir) noexcept;
// The current directory in the code page, without a final separator; empty
// when it cannot be named in the code page.
AnsiString GetCurrentDir() noexcept;

// The user's documents folder, in the code page, without a final separator:
// XDG_DOCUMENTS_DIR from the environment, else its line in
// $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs), else
// $HOME/Documents when it is a folder, else $HOME. Relative values are
// ignored. Empty when none can be found or named.
// Not created; read anew at every call.
AnsiString DocumentsFolder() noexcept;

// What identifies one version of a file.
struct TFileIdentity
{
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Size = 0;
    std::int64_t ModifiedNs = 0;
    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};
// Of what the path names now (symbolic links followed), through FileIo().
std::optional<TFileIdentity> StatFile(const FsPath& path) noexcept;

enum class TReadStatus
{
    Ok,
    NotFound,   // nothing of that name, or a path through a missing folder
    NotRegular, // a folder, FIFO, device or socket
    TooLarge,   // over the limit
    Unreadable, // exists but cannot be opened or read
};

inline constexpr std::size_t MaxFileRead = std::size_t{64} << 20;

// Reads a whole regular file through FileIo(). Anything but Ok leaves out
// empty. identity, when given, receives the identity of the file that was
// read (from the opened descriptor, before reading). A file that grows past
// the limit while it is read is TooLarge.
TReadStatus ReadWholeFile(const FsPath& path, std::string& out, TFileIdentity* identity = nullptr,
                          std::size_t limit = MaxFileRead) noexcept;

// Reads a regular file in chunks of at most 64 KiB, handing each to chunk in
// order, so that the whole file is never held at once: the statuses and the
// limit of ReadWholeFile. A file that turns out to be beyond the limit while
// it is read has been handed on in part before TooLarge. What chunk raises
// passes to the caller.
TReadStatus ReadFileInChunks(const FsPath& path,
                             const std::function<void(std::string_view chunk)>& chunk,
                             std::size_t limit = MaxFileRead);

// Replaces the file's content through a temporary file in the same folder,
// synced and then swapped with the file (renamed over it where the file
// system cannot swap), and the folder synced; every step goes through
// FileIo(). False on failure, with the file as it was and no temporary file
// left; only a folder that fails to sync after a plain rename, or whose
// swap back fails too, leaves the new content in place. The file is honoured:
//  - a file the user may not write is refused, as is a target that is not a
//    regular file;
//  - a symbolic link is followed and its target replaced (a dangling one,
//    or one whose chain cannot be looked at, is refused);
//  - an existing file keeps its mode;
//  - where the folder refuses the temporary file but the file is writable,
//    the file is written in place (not atomic; a full disk still refuses
//    before anything changes, and a write that fails midway puts the old
//    bytes back).
// The temporary file's name is "." "~", 16 hexadecimal digits, ".tmp".
bool ReplaceFile(const FsPath& path, const std::string& content) noexcept;
// The same with path relative to the open folder folder (or CurrentFolder).
bool ReplaceFileAt(int folder, const FsPath& path, const std::string& content) noexcept;
// Whether name is a temporary file of ReplaceFile's form.
bool IsReplaceFileTemporary(std::string_view name) noexcept;
