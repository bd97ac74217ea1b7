#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/gamedata/GameState.h"
#include "core/importer/Importer.h"
#include "core/system/FreeSpace.h"

namespace korv::ImportCommand {

// The folders named after the first argument exactly equal to "--import",
// in order; none when no argument selects import mode. Arguments before it
// are ignored; the program's own path, first in the list, never counts. An
// empty argument is no folder and is left out.
std::optional<std::vector<std::filesystem::path>> folders(const std::vector<std::string>& arguments);

// The closing lines: "ready\t" + ready keys + "\nmissing\t" + missing files.
std::string summary(const GameState& state);

// The whole import mode: runs the import over the folders, prints its
// progress, then one "error" line or its "done" and "note" lines, and the
// closing summary on out, each line as soon as it is known. In every field
// that carries a name or a system's text, backslash, tab and line feed are
// written as "\\", "\t" and "\n", so no name can end a field or a line.
// Neither SIGPIPE nor an error writing to out stops the import.
void run(const std::vector<std::filesystem::path>& folders, std::ostream& out,
         const FreeSpaceProbe& freeSpace = korv::freeSpace);

}  // namespace korv::ImportCommand
