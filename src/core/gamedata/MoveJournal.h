#pragma once

#include <filesystem>
#include <optional>

namespace korv {

// The record of a move of the game-files folder under way, kept in a small
// file so that a run killed at any moment of a move can be finished or
// undone at the next start. Every write is on the disk before it returns.
class MoveJournal {
public:
    enum class Stage {
        copying,  // from is complete; what is at the destination may not be
        copied,   // the copy (parent/".Game.moving" or parent/"Game") is complete
    };
    struct Entry {
        std::filesystem::path from;    // the game-files folder that moves
        std::filesystem::path parent;  // the folder that receives "Game"
        Stage stage = Stage::copying;
        bool operator==(const Entry&) const = default;
    };

    explicit MoveJournal(std::filesystem::path file) : file_(std::move(file)) {}
    // The program's journal: "Game.move" in the support folder.
    static MoveJournal usual();

    // Replaces the record; throws std::system_error.
    void write(const Entry& entry) const;
    // The record, or none when there is none or it cannot be read as one.
    std::optional<Entry> read() const;
    // Removes the record; throws std::system_error.
    void clear() const;

private:
    std::filesystem::path file_;
};

}  // namespace korv
