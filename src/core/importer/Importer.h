#pragma once

#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/system/FreeSpace.h"

namespace korv {

struct CopyItem;

// One import of the user's copy of the collection into the game-files
// folder: finds the copy, checks it, plans the copies, skips what is in
// place, checks the free space and copies file by file.
class Importer {
public:
    using Report = std::function<void(std::optional<double> fraction, const std::string& message)>;
    // Bytes free on the volume holding a folder; none when it cannot be read.

    // A condition the importer detected itself, with the complete text for the user.
    struct Failure : std::exception {
        explicit Failure(std::string text) : text(std::move(text)) {}
        const char* what() const noexcept override { return text.c_str(); }
        std::string text;
    };

    explicit Importer(Report report);
    Importer(Report report, FreeSpaceProbe freeSpace);

    // Imports from the first of the folders that holds a collection. Throws a
    // Failure, or the platform's error (std::system_error or
    // std::filesystem::filesystem_error) with its own description.
    void run(const std::vector<std::filesystem::path>& folders);
    // Makes a running import stop at its next check; safe from any thread.
    void cancel();

    // The bytes this run copies, once it has planned them (0 before); safe
    // from any thread.
    long long plannedBytes() const { return plannedBytes_; }

    // After a successful run: the titles found, in catalogue order, and the notes.
    const std::vector<std::string>& done() const;
    const std::vector<std::string>& notes() const;

    // The collection root at or below folder: the folder with Data/CONFIG.MEG inside.
    static std::optional<std::filesystem::path> findRoot(const std::filesystem::path& folder);
    // The entry of folder called name in any letter case, in its on-disk spelling.
    static std::optional<std::filesystem::path> child(const std::filesystem::path& folder, const std::string& name);

private:
    bool cancelled() const;
    void copyAll(const std::vector<CopyItem>& items, long long total);

    Report report_;
    FreeSpaceProbe freeSpace_;
    // Asked before every chunk, on the run and on the workers: no lock.
    std::atomic<bool> cancelled_ = false;
    std::atomic<long long> plannedBytes_ = 0;
    std::vector<std::string> done_;
    std::vector<std::string> notes_;
};

}  // namespace korv
