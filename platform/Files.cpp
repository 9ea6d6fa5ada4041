#include "platform/Files.h"

#include "platform/FileIo.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <new>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

struct TProgramFolderState
{
    AnsiString Override;
    AnsiString Real;
    bool RealKnown = false;
};

// Never destroyed: finalisers of other files may still ask for the folder.
TProgramFolderState* ProgramFolderState() noexcept
{
    static TProgramFolderState* state = new (std::nothrow) TProgramFolderState;
    return state;
}

// readlink and getcwd with a buffer that grows until the name fits.
std::string ReadLink(const char* link)
{
    std::string buffer(256, '\0');
    while (true)
    {
        const ssize_t n = ::readlink(link, buffer.data(), buffer.size());
        if (n < 0)
            return std::string();
        if (static_cast<std::size_t>(n) < buffer.size())
        {
            buffer.resize(static_cast<std::size_t>(n));
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string CurrentDirBytes()
{
    std::string buffer(256, '\0');
    while (true)
    {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
        {
            buffer.resize(std::char_traits<char>::length(buffer.c_str()));
            return buffer;
        }
        if (errno != ERANGE)
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

AnsiString RealProgramFolder()
{
    const std::string exe = ReadLink("/proc/self/exe");
    const std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return AnsiString();
    return FromFsPath(exe.substr(0, slash + 1)).value_or(AnsiString());
}

// Position of the last "\" or "/" that is a character of its own, or npos.
std::size_t LastSeparator(const AnsiString& fileName) noexcept
{
    std::size_t last = AnsiString::npos;
    for (std::size_t pos = 0; pos < fileName.size();)
    {
        const std::size_t length = CharLengthAt(fileName, pos);
        if (length == 1 && (fileName[pos] == '\\' || fileName[pos] == '/'))
            last = pos;
        pos += length;
    }
    return last;
}

bool StatPath(const FsPath& path, struct stat& st) noexcept
{
    return !path.Empty() && ::stat(path.CStr(), &st) == 0;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool IsDirectoryBytes(const std::string& path) noexcept
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The value of an XDG_DOCUMENTS_DIR line of user-dirs.dirs: "$HOME/..." or an
// absolute path, quoted, with backslash escapes. Empty for anything else.
std::string DocumentsLineValue(const std::string& line, const std::string& home)
{
    static constexpr char key[] = "XDG_DOCUMENTS_DIR=";
    std::size_t pos = line.find_first_not_of(" \t");
    if (pos == std::string::npos || line.compare(pos, sizeof key - 1, key) != 0)
        return std::string();
    pos += sizeof key - 1;
    std::string value;
    if (pos < line.size() && line[pos] == '"')
    {
        bool closed = false;
        for (++pos; pos < line.size(); ++pos)
        {
            if (line[pos] == '\\' && pos + 1 < line.size())
                value += line[++pos];
            else if (line[pos] == '"')
            {
                closed = true;
                break;
            }
            else
                value += line[pos];
        }
        if (!closed)
            return std::string();
    }
    else
    {
        value = line.substr(pos);
        const std::size_t end = value.find_last_not_of(" \t\r");
        value.erase(end == std::string::npos ? 0 : end + 1);
    }
    if (value == "$HOME" || value.starts_with("$HOME/"))
        return home.empty() ? std::string() : home + value.substr(5);
    if (value.starts_with("/"))
        return value;
    return std::string();
}

std::string DocumentsFromUserDirs(const std::string& home)
{
    std::string config = Environment("XDG_CONFIG_HOME");
    if (!config.starts_with("/"))
    {
        if (home.empty())
            return std::string();
        config = home + "/.config";
    }
    std::string content;
    if (ReadWholeFile(FsPath(config + "/user-dirs.dirs"), content, nullptr, std::size_t{1} << 20) !=
        TReadStatus::Ok)
        return std::string();
    std::string found;
    std::size_t start = 0;
    while (start < content.size())
    {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        // As in the shell, a later assignment wins.
        std::string value = DocumentsLineValue(content.substr(start, end - start), home);
        if (!value.empty())
            found = std::move(value);
        start = end + 1;
    }
    return found;
}

std::string DocumentsBytes()
{
    const std::string home = Environment("HOME");
    std::string fromEnvironment = Environment("XDG_DOCUMENTS_DIR");
    if (fromEnvironment.starts_with("/"))
        return fromEnvironment;
    std::string fromFile = DocumentsFromUserDirs(home);
    if (!fromFile.empty())
        return fromFile;
    if (!home.starts_with("/"))
        return std::string();
    if (IsDirectoryBytes(home + "/Documents"))
        return home + "/Documents";
    return home;
}

std::string RandomSuffix()
{
    unsigned char bytes[8] = {};
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes))
    {
        // No entropy yet: O_EXCL still keeps names unique, this only spreads them.
        static unsigned counter = 0;
        const unsigned long long mix = (static_cast<unsigned long long>(::getpid()) << 32) ^
                                       static_cast<unsigned long long>(std::time(nullptr)) ^
                                       (static_cast<unsigned long long>(++counter) << 16);
        for (std::size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<unsigned char>(mix >> (8 * i));
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string suffix;
    for (const unsigned char b : bytes)
    {
        suffix += hex[b >> 4];
        suffix += hex[b & 0x0F];
    }
    return suffix;
}

constexpr const char* TemporaryPrefix = ".~";
constexpr const char* TemporarySuffix = ".tmp";

// name (relative to folder) becomes what its chain of links ends at; linked
// tells whether it was a link. False for a chain that cannot be read or
// that loops.
bool FollowLinks(IFileIo& io, int folder, std::string& name, bool& linked)
{
    for (int hop = 0; hop < 40; ++hop)
    {
        // A name that is no link, or nothing, ends the chain; one that cannot
        // be looked at may be a link, whose place no file may take.
        TFileStat st;
        const int rc = io.StatAt(folder, FsPath(name), st, false);
        if (rc == -ENOENT || (rc == 0 && !st.Link))
            return true;
        if (rc != 0)
            return false;
        linked = true;
        std::string target;
        if (io.ReadLink(folder, FsPath(name), target) != 0 || target.empty())
            return false;
        // A relative target lies beside the link.
        name = target.front() == '/' ? target : FolderPart(name) + target;
    }
    return false;
}

// Bytes put back where a write in place changed them.
void PutBack(int folder, const FsPath& name, const std::string& old) noexcept
{
    TFileHandle file;
    if (file.Open(folder, name, TOpenMode::Write) == 0 && file.WriteAllAt(old, 0) == 0 &&
        file.Truncate(old.size()) == 0)
        file.Sync();
}

// The file's own bytes replaced where it lies. A file that grows gets its
// new blocks first, so that a full disk refuses before anything is
// overwritten; a write that fails midway puts the old bytes back.
bool WriteInPlace(int folder, const FsPath& name, const std::string& content)
{
    std::string old;
    {
        TFileHandle reader;
        if (reader.Open(folder, name, TOpenMode::Read) != 0 ||
            reader.ReadAll(old, MaxFileRead) != 0)
            return false;
    }
    TFileHandle file;
    if (file.Open(folder, name, TOpenMode::Write) != 0)
        return false;
    if (content.size() > old.size())
    {
        const int rc = file.Reserve(old.size(), content.size() - old.size());
        if (rc != 0 && rc != -EOPNOTSUPP)
        {
            // What was reserved before the failure goes again.
            file.Truncate(old.size());
            return false;
        }
    }
    const bool written =
        file.WriteAllAt(content, 0) == 0 && file.Truncate(content.size()) == 0 && file.Sync() == 0;
    if (file.Close() != 0 || !written)
    {
        PutBack(folder, name, old);
        return false;
    }
    return true;
}

// One replacement of a file's content, in the steps below, each answering
// whether it went well. What the steps before a failure changed is undone
// when the replacement goes, so that the file is as it was and no temporary
// file stays; only a folder that fails to sync can leave the new content.
class TReplacement
{
public:
    TReplacement(int folder, const FsPath& path, const std::string& content)
        : io_(FileIo()), folder_(folder), name_(path.Bytes()), content_(content)
    {
    }
    ~TReplacement() { RollBack(); }
    TReplacement(const TReplacement&) = delete;
    TReplacement& operator=(const TReplacement&) = delete;

    bool Run()
    {
        if (!FindTarget() || !MayReplace() || !MakeTemporary())
            return false;
        if (inPlace_)
            return WriteInPlace(folder_, target_, content_);
        return WriteTemporary() && PutInPlace() && SyncNames() && RemoveOldBytes();
    }

private:
    // How far the replacement got: what a roll-back has to undo.
    enum class TStage
    {
        Untouched,
        Temporary, // the temporary file exists
        Swapped,   // the file has the new content, the temporary file the old
        Renamed,   // the file has the new content, the old one is gone
        Done,
    };

    // A link stands for its target: the target is replaced and the link
    // stays.
    bool FindTarget()
    {
        if (name_.empty() || name_.back() == '/' || !FollowLinks(io_, folder_, name_, linked_))
            return false;
        target_ = FsPath(name_);
        dir_ = FolderPart(name_);
        return true;
    }

    // A regular file the user may write, or nothing yet; a dangling link
    // names no file to honour.
    bool MayReplace()
    {
        const int rc = io_.StatAt(folder_, target_, existing_, true);
        exists_ = rc == 0;
        if (!exists_)
            return rc == -ENOENT && !linked_;
        // A file the user may not write is left as it is, whatever its folder
        // allows.
        return existing_.Regular && io_.CanWrite(folder_, target_) == 0;
    }

    // Beside the file, under a name no other file has. A folder that takes
    // no new file may still hold a writable one: that is written in place.
    bool MakeTemporary()
    {
        for (int attempt = 0; attempt < 16; ++attempt)
        {
            temporaryName_ = FsPath(dir_ + TemporaryPrefix + RandomSuffix() + TemporarySuffix);
            const int rc = temporary_.Open(folder_, temporaryName_, TOpenMode::CreateExclusive);
            if (rc == 0)
            {
                stage_ = TStage::Temporary;
                return true;
            }
            if (rc != -EEXIST)
            {
                inPlace_ = exists_ && (rc == -EACCES || rc == -EPERM);
                return inPlace_;
            }
        }
        return false;
    }

    // The new content on the disk, with the file's mode, before the file is
    // touched.
    bool WriteTemporary()
    {
        const bool written = (!exists_ || temporary_.SetMode(existing_.Mode) == 0) &&
                             temporary_.WriteAll(content_) == 0 && temporary_.Sync() == 0;
        return temporary_.Close() == 0 && written;
    }

    // Swapped rather than renamed over, where the file system can, so that
    // the old file can come back should its folder fail to sync.
    bool PutInPlace()
    {
        if (exists_)
        {
            const int rc = io_.Exchange(folder_, temporaryName_, folder_, target_);
            if (rc == 0)
            {
                stage_ = TStage::Swapped;
                return true;
            }
            if (rc != -EINVAL && rc != -EOPNOTSUPP)
                return false;
        }
        if (io_.Rename(folder_, temporaryName_, folder_, target_) != 0)
            return false;
        stage_ = TStage::Renamed;
        return true;
    }

    // The new name on the disk.
    bool SyncNames()
    {
        if (dir_.empty() && folder_ != CurrentFolder)
            return io_.Sync(folder_) == 0;
        TFolderHandle names;
        return names.Open(folder_, FsPath(dir_.empty() ? std::string(".") : dir_)) == 0 &&
               names.Sync() == 0;
    }

    // What the swap left under the temporary name is the old content.
    bool RemoveOldBytes()
    {
        if (stage_ == TStage::Swapped)
            io_.Remove(folder_, temporaryName_);
        stage_ = TStage::Done;
        return true;
    }

    void RollBack() noexcept
    {
        switch (stage_)
        {
        case TStage::Temporary:
            io_.Remove(folder_, temporaryName_);
            break;
        case TStage::Swapped:
            // Should the swap back fail too, the new content stays.
            if (io_.Exchange(folder_, temporaryName_, folder_, target_) == 0)
                io_.Remove(folder_, temporaryName_);
            break;
        case TStage::Renamed:
            // A file renamed over is gone; a new one goes again.
            if (!exists_)
                io_.Remove(folder_, target_);
            break;
        case TStage::Untouched:
        case TStage::Done:
            break;
        }
    }

    IFileIo& io_;
    const int folder_;
    std::string name_;
    const std::string& content_;
    bool linked_ = false;
    FsPath target_;
    std::string dir_;
    TFileStat existing_;
    bool exists_ = false;
    bool inPlace_ = false;
    FsPath temporaryName_;
    TFileHandle temporary_;
    TStage stage_ = TStage::Untouched;
};

TFileIdentity IdentityOf(const TFileStat& stat) noexcept
{
    TFileIdentity identity;
    identity.Device = stat.Device;
    identity.Inode = stat.Inode;
    identity.Size = stat.Size;
    identity.ModifiedNs = stat.ModifiedNs;
    return identity;
}

// The file opened for reading into file, a regular file within the limit, or
// why it cannot be. Through FileIo(), whose open does not wait for the writer
// of a FIFO.
TReadStatus OpenForReading(const FsPath& path, TFileHandle& file, TFileStat& stat,
                           std::size_t limit)
{
    if (path.Empty())
        return TReadStatus::NotFound;
    const int rc = file.Open(path, TOpenMode::Read, &stat);
    if (rc == -ENOENT || rc == -ENOTDIR)
        return TReadStatus::NotFound;
    // What the handle answers for a folder and for anything else not regular.
    if (rc == -EISDIR || rc == -EINVAL)
        return TReadStatus::NotRegular;
    if (rc != 0)
    {
        TFileStat named;
        return FileIo().StatAt(CurrentFolder, path, named, true) == 0 && !named.Regular
                   ? TReadStatus::NotRegular
                   : TReadStatus::Unreadable;
    }
    return stat.Size > limit ? TReadStatus::TooLarge : TReadStatus::Ok;
}

TReadStatus ReadStatusOf(int rc) noexcept
{
    if (rc == 0)
        return TReadStatus::Ok;
    return rc == -EFBIG ? TReadStatus::TooLarge : TReadStatus::Unreadable;
}

} // namespace

AnsiString ProgramFolder() noexcept
{
    try
    {
        TProgramFolderState* state = ProgramFolderState();
        if (state == nullptr)
            return RealProgramFolder();
        if (!state->Override.empty())
            return state->Override;
        if (!state->RealKnown)
        {
            state->Real = RealProgramFolder();
            state->RealKnown = true;
        }
        return state->Real;
    }
    catch (const std::bad_alloc&)
    {
        return AnsiString();
    }
}

void SetProgramFolder(const AnsiString& folder)
{
    if (TProgramFolderState* state = ProgramFolderState())
        state->Override = folder;
}

bool FileExists(const FsPath& path) noexcept
{
    struct stat st;
    return StatPath(path, st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(const FsPath& path) noexcept
{
    struct stat st;
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool PathExists(const FsPath& path) noexcept
{
    struct stat st;
    return StatPath(path, st);
}

bool ForceDirectories(const FsPath& path) noexcept
{
    if (path.Empty())
        return false;
    if (DirectoryExists(path))
        return true;
    try
    {
        const std::string& bytes = path.Bytes();
        // Every parent first; failures show in the final test.
        for (std::size_t slash = bytes.find('/', 1); slash != std::string::npos;
             slash = bytes.find('/', slash + 1))
        {
            if (bytes[slash - 1] != '/')
                ::mkdir(bytes.substr(0, slash).c_str(), 0777);
        }
        ::mkdir(bytes.c_str(), 0777);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return DirectoryExists(path);
}

AnsiString ExtractFilePath(const AnsiString& fileName)
{
    const std::size_t last = LastSeparator(fileName);
    return last == AnsiString::npos ? AnsiString() : fileName.substr(0, last + 1);
}

AnsiString ExtractFileName(const AnsiString& fileName)
{
    const std::size_t last = LastSeparator(fileName);
    return last == AnsiString::npos ? fileName : fileName.substr(last + 1);
}

AnsiString ExpandFileName(const AnsiString& fileName)
{
    if (fileName.empty() || fileName[0] == '/' || fileName[0] == '\\')
        return fileName;
    const AnsiString dir = GetCurrentDir();
    if (dir.empty())
        return AnsiString();
    return dir.back() == '/' ? dir + fileName : dir + "/" + fileName;
}

bool SetCurrentDir(const FsPath& dir) noexcept
{
    return !dir.Empty() && ::chdir(dir.CStr()) == 0;
}

AnsiString GetCurrentDir() noexcept
{
    try
    {
        return FromFsPath(CurrentDirBytes()).value_or(AnsiString());
    }
    catch (const std::bad_alloc&)
    {
        return AnsiString();
    }
}

AnsiString DocumentsFolder() noexcept
{
    try
    {
        std::string bytes = DocumentsBytes();
        while (bytes.size() > 1 && bytes.back() == '/')
            bytes.pop_back();
        if (bytes.empty())
            return AnsiString();
        return FromFsPath(bytes).value_or(AnsiString());
    }
    catch (const std::bad_alloc&)
    {
        return AnsiString();
    }
}

std::optional<TFileIdentity> StatFile(const FsPath& path) noexcept
{
    TFileStat stat;
    if (path.Empty() || FileIo().StatAt(CurrentFolder, path, stat, true) != 0)
        return std::nullopt;
    return IdentityOf(stat);
}

TReadStatus ReadWholeFile(const FsPath& path, std::string& out, TFileIdentity* identity,
                          std::size_t limit) noexcept
{
    out.clear();
    try
    {
        TFileHandle file;
        TFileStat stat;
        if (const TReadStatus status = OpenForReading(path, file, stat, limit);
            status != TReadStatus::Ok)
            return status;
        std::string content;
        const TReadStatus status = ReadStatusOf(file.ReadAll(content, limit, &stat));
        if (status != TReadStatus::Ok)
            return status;
        out = std::move(content);
        if (identity != nullptr)
            *identity = IdentityOf(stat);
        return TReadStatus::Ok;
    }
    catch (const std::bad_alloc&)
    {
        out.clear();
        return TReadStatus::Unreadable;
    }
}

TReadStatus ReadFileInChunks(const FsPath& path,
                             const std::function<void(std::string_view chunk)>& chunk,
                             std::size_t limit)
{
    TFileHandle file;
    TFileStat stat;
    if (const TReadStatus status = OpenForReading(path, file, stat, limit);
        status != TReadStatus::Ok)
        return status;
    return ReadStatusOf(file.ReadChunks(limit, chunk));
}

bool ReplaceFile(const FsPath& path, const std::string& content) noexcept
{
    return ReplaceFileAt(CurrentFolder, path, content);
}

bool ReplaceFileAt(int folder, const FsPath& path, const std::string& content) noexcept
{
    try
    {
        return TReplacement(folder, path, content).Run();
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

bool IsReplaceFileTemporary(std::string_view name) noexcept
{
    constexpr std::size_t digits = 16;
    const std::string_view prefix = TemporaryPrefix;
    const std::string_view suffix = TemporarySuffix;
    if (name.size() != prefix.size() + digits + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return false;
    for (const char c : name.substr(prefix.size(), digits))
    {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}
