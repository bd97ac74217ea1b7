#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <QString>

namespace korv {

class Importer;

// How an import ended: the importer's lists after a successful run, or the
// banner text of its failure.
struct ImportOutcome {
    std::vector<std::string> done;
    std::vector<std::string> notes;
    std::optional<std::string> failure;

    // Runs the import to its end; any failure becomes its banner text.
    static ImportOutcome of(Importer& importer, const std::vector<std::filesystem::path>& folders);

    // The banner text of a successful import.
    QString successText(bool anyReady) const;
};

}  // namespace korv
