#pragma once

#include <optional>

#include <QString>
#include <QUrl>

namespace korv {

// What a folder dialog shows. Files are never selectable, and only one
// folder can be chosen.
struct FolderDialogOptions {
    QString message;
    QString confirmTitle;
    bool canCreateFolders = false;

    bool operator==(const FolderDialogOptions&) const = default;
};

// A modal dialog in which the user picks one folder.
class FolderDialog {
public:
    virtual ~FolderDialog() = default;
    // The chosen folder; none when the user cancels.
    virtual std::optional<QUrl> choose(const FolderDialogOptions& options) = 0;
};

}  // namespace korv
