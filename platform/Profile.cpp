#include "platform/Profile.h"

#include "platform/Files.h"
#include "platform/IniDocument.h"
#include "platform/Paths.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

// A catalogue load asks for hundreds of keys of one file in a row; each file
// is parsed once and kept while it stays the same version.
struct TCachedFile
{
    std::string Given; // the name as last given, in the code page below
    std::string Path;  // that name converted
    TFileIdentity Identity;
    unsigned Run = 0; // the read run in which it was last found unchanged
    TCodePage CodePage;
    std::shared_ptr<const TIniDocument> Document;
};

constexpr std::size_t MaxCachedFiles = 8;
// Bytes of files kept parsed at once: a file as large as the reading limit
// pushes out every other before it is parsed.
constexpr std::uint64_t MaxCachedBytes = MaxFileRead;

// Read runs open now, and the number of the outermost one (0: none yet).
int openReadRuns = 0;
unsigned currentRun = 0;
// The file of the cache found last by its name within a run, tried first.
std::size_t lastFound = 0;

std::vector<TCachedFile>& Cache()
{
    static std::vector<TCachedFile> cache;
    return cache;
}

// The parsed file, or null when it is missing or cannot be read; it stays
// alive until the next call.
const TIniDocument* ParsedFile(const char* fileName)
{
    if (fileName == nullptr)
    {
        return nullptr;
    }
    std::vector<TCachedFile>& cache = Cache();
    const TCodePage codePage = SystemCodePage();
    // Within a read run, a file found unchanged earlier in the same run, by
    // the name as given: a load converts its file's name once, not per key.
    const unsigned run = openReadRuns > 0 ? currentRun : 0;
    if (run != 0)
    {
        const auto sameRun = [&](const TCachedFile& cached) {
            return cached.Run == run && cached.CodePage == codePage &&
                   std::strcmp(cached.Given.c_str(), fileName) == 0;
        };
        if (lastFound < cache.size() && sameRun(cache[lastFound]))
            return cache[lastFound].Document.get();
        for (std::size_t i = 0; i < cache.size(); ++i)
        {
            if (sameRun(cache[i]))
            {
                lastFound = i;
                return cache[i].Document.get();
            }
        }
    }
    const std::optional<FsPath> path = NativePath(fileName);
    if (!path)
    {
        return nullptr;
    }
    if (run != 0)
    {
        for (TCachedFile& cached : cache)
        {
            if (cached.Run == run && cached.CodePage == codePage && cached.Path == path->Bytes())
            {
                cached.Given = fileName;
                return cached.Document.get();
            }
        }
    }
    const std::optional<TFileIdentity> identity = StatFile(*path);
    if (!identity)
    {
        return nullptr;
    }
    for (TCachedFile& cached : cache)
    {
        if (cached.Identity == *identity && cached.CodePage == codePage)
        {
            cached.Given = fileName;
            cached.Path = path->Bytes();
            cached.Run = run;
            return cached.Document.get();
        }
    }

    std::uint64_t cachedBytes = identity->Size;
    for (const TCachedFile& cached : cache)
        cachedBytes += cached.Identity.Size;
    while (!cache.empty() && cachedBytes > MaxCachedBytes)
    {
        cachedBytes -= cache.front().Identity.Size;
        cache.erase(cache.begin());
    }

    std::string content;
    TFileIdentity readIdentity;
    if (ReadWholeFile(*path, content, &readIdentity) != TReadStatus::Ok)
    {
        return nullptr;
    }
    auto document = std::make_shared<const TIniDocument>(std::move(content));
    std::erase_if(cache, [&](const TCachedFile& cached) {
        return cached.Identity.Device == readIdentity.Device &&
               cached.Identity.Inode == readIdentity.Inode;
    });
    if (cache.size() >= MaxCachedFiles)
    {
        cache.erase(cache.begin());
    }
    cache.push_back(TCachedFile{fileName, path->Bytes(), readIdentity, run, codePage, document});
    return document.get();
}

} // namespace

std::shared_ptr<const TIniDocument> SharedIniDocument(std::string content)
{
    for (const TCachedFile& cached : Cache())
    {
        if (cached.Document->IsParseOf(content))
            return cached.Document;
    }
    return std::make_shared<const TIniDocument>(std::move(content));
}

DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                               char* buffer, DWORD size, const char* fileName)
{
    if (buffer == nullptr || size == 0)
    {
        return 0;
    }
    const std::string_view text = ProfileText(ParsedFile(fileName), section, key, defaultValue, size);
    // The default may lie in the buffer itself.
    if (!text.empty())
        std::memmove(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<DWORD>(text.size());
}

UINT GetPrivateProfileIntA(const char* section, const char* key, int defaultValue,
                           const char* fileName)
{
    return ProfileInt(ParsedFile(fileName), section, key, defaultValue);
}

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName)
{
    ClearProfileCache();
    if (section == nullptr || key == nullptr || value == nullptr || fileName == nullptr)
    {
        return false;
    }
    const std::optional<FsPath> path = NativePath(fileName);
    if (!path)
    {
        return false;
    }
    // Always from the disk, never from the cache: the file is rewritten whole.
    std::string content;
    const TReadStatus status = ReadWholeFile(*path, content);
    if (status != TReadStatus::Ok && status != TReadStatus::NotFound)
    {
        return false;
    }
    TIniDocument document(std::move(content));
    if (!document.Set(section, key, value))
    {
        return false;
    }
    const bool written = ReplaceFile(*path, document.Serialize());
    ClearProfileCache();
    return written;
}

void ClearProfileCache()
{
    Cache().clear();
}

TProfileReadRun::TProfileReadRun() noexcept
{
    if (openReadRuns++ == 0)
    {
        ++currentRun;
        if (currentRun == 0)
        {
            currentRun = 1; // 0 stands for no run
        }
    }
}

TProfileReadRun::~TProfileReadRun()
{
    --openReadRuns;
}
