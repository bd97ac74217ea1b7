#pragma once

#include "FolderDialog.h"

namespace korv {

// The folder dialog of Qt Widgets, for a desktop without the file chooser
// portal: modal to the application's window (above it, not beside it) and
// without a nested event loop.
class QtFolderDialog : public FolderDialog {
public:
    void open(const FolderDialogOptions& options, Answer answer) override;
};

}  // namespace korv
