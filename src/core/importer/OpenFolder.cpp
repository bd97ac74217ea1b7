/*
 * Holds a folder open by descriptor and answers questions about its entries relative to it,
 * through openat and fstatat. A listing takes each entry's kind from the directory stream, and
 * kind() falls back to a status call when the stream gave none. Failures come back as an empty
 * optional or Kind::unknown, and a folder that did not open gives the same empty answers.
 */
#include "core/importer/OpenFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace korv {

namespace {

// Search permission only where the platform can open a folder for that alone.
#if defined(O_PATH)
constexpr int probingAccess = O_PATH;
#elif defined(O_SEARCH)
constexpr int probingAccess = O_SEARCH;
#else
// With neither flag defined, probing also needs read permission on the folder.
constexpr int probingAccess = O_RDONLY;
#endif

int accessFor(OpenFolder::Use use) { return use == OpenFolder::Use::probing ? probingAccess : O_RDONLY; }

OpenFolder::Kind kindOf(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return OpenFolder::Kind::regularFile;
    case DT_DIR:
        return OpenFolder::Kind::folder;
    // Some file systems do not fill in the type; kind() then asks for it.
    case DT_UNKNOWN:
        return OpenFolder::Kind::unknown;
    // Symbolic links end up here, even those that point to a folder, so a walk by kind does not
    // enter them.
    default:
        return OpenFolder::Kind::other;
    }
}

bool isDotOrDotDot(const char* name)
{
    // Names such as ".hidden" or "..." are kept. Each character is read only after the one before
    // it proved not to be the terminator.
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

OpenFolder::OpenFolder(const std::filesystem::path& path, Use use)
    : fd_(::open(path.c_str(), accessFor(use) | O_DIRECTORY | O_CLOEXEC))
{
}

OpenFolder::OpenFolder(const OpenFolder& parent, const std::string& name)
    : fd_(::openat(parent.fd_.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
{
}

std::optional<std::vector<OpenFolder::Entry>> OpenFolder::entries() const
{
    if (!valid())
        return std::nullopt;
    // The listing owns and closes a descriptor of its own.
    const int listing = ::dup(fd_.get());
    if (listing < 0)
        return std::nullopt;
    // The duplicate shares its read position with fd_, so the rewind below is what lets a second
    // call list from the start. On failure fdopendir has not taken the descriptor over, which is
    // why it is closed by hand.
    DIR* stream = ::fdopendir(listing);
    if (stream == nullptr) {
        ::close(listing);
        return std::nullopt;
    }
    ::rewinddir(stream);
    std::vector<Entry> entries;
    while (const dirent* entry = ::readdir(stream))
        if (!isDotOrDotDot(entry->d_name))
            entries.push_back({entry->d_name, kindOf(entry->d_type)});
    ::closedir(stream);
    return entries;
}

OpenFolder::Kind OpenFolder::kind(const Entry& entry) const
{
    if (entry.kind != Kind::unknown)
        return entry.kind;
    // The link itself is examined, to agree with what a listing reports.
    auto properties = linkStatus(entry.name.c_str());
    if (!properties)
        return Kind::unknown;
    if (S_ISREG(properties->st_mode))
        return Kind::regularFile;
    return S_ISDIR(properties->st_mode) ? Kind::folder : Kind::other;
}

std::optional<struct stat> OpenFolder::status(const char* name) const { return statusAt(name, 0); }

std::optional<struct stat> OpenFolder::linkStatus(const char* name) const
{
    return statusAt(name, AT_SYMLINK_NOFOLLOW);
}

std::optional<struct stat> OpenFolder::ownStatus() const
{
    struct stat properties {};
    if (!valid() || ::fstat(fd_.get(), &properties) != 0)
        return std::nullopt;
    return properties;
}

std::optional<struct stat> OpenFolder::statusAt(const char* name, int flags) const
{
    struct stat properties {};
    if (!valid() || ::fstatat(fd_.get(), name, &properties, flags) != 0)
        return std::nullopt;
    return properties;
}

}  // namespace korv
