#pragma once

#include <sys/stat.h>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/system/FileDescriptor.h"

namespace korv {

// A folder held open by its descriptor: its entries are listed and probed
// by name, so the platform resolves one path component per probe instead
// of the whole path.
class OpenFolder {
public:
    enum class Kind { regularFile, folder, other, unknown };
    struct Entry {
        std::string name;
        Kind kind;  // as the listing reports it, links not followed; unknown when it does not say
    };
    // What the folder is opened for: probing needs only search permission,
    // as a probe by the whole path does; listing needs read permission.
    enum class Use { listing, probing };

    // Open fails quietly: valid() says whether it worked.
    OpenFolder(const std::filesystem::path& path, Use use);
    // The subfolder name of parent, for listing; a link is not followed.
    OpenFolder(const OpenFolder& parent, const std::string& name);

    bool valid() const { return fd_.valid(); }
    // Every entry but "." and "..", hidden ones included, in the platform's
    // order; none when the folder cannot be listed.
    std::optional<std::vector<Entry>> entries() const;
    // The entry's kind, asking the platform only when the listing did not
    // say; unknown when it cannot be read either.
    Kind kind(const Entry& entry) const;
    // The entry's properties, following a link (status) or not (linkStatus);
    // none when they cannot be read.
    std::optional<struct stat> status(const char* name) const;
    std::optional<struct stat> linkStatus(const char* name) const;
    // The properties of the folder itself; none when they cannot be read.
    std::optional<struct stat> ownStatus() const;

private:
    std::optional<struct stat> statusAt(const char* name, int flags) const;

    FileDescriptor fd_;
};

}  // namespace korv
