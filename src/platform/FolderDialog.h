#pragma once

#include <functional>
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
    // Where it opens; empty: the dialog's own choice.
    QUrl startFolder;

    bool operator==(const FolderDialogOptions&) const = default;
};

// A modal dialog in which the user picks one folder. It runs without an
// event loop of its own: open() returns at once, and the answer comes later
// from the main thread's event loop.
class FolderDialog {
public:
    // The chosen folder; none when the user cancels.
    using Answer = std::function<void(const std::optional<QUrl>& chosen)>;

    virtual ~FolderDialog() = default;
    // Shows the dialog; answer runs once, on the main thread, when the user
    // has chosen or cancelled.
    virtual void open(const FolderDialogOptions& options, Answer answer) = 0;
};

}  // namespace korv
