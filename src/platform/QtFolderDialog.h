#pragma once

#include "FolderDialog.h"

namespace korv {

// The folder dialog of Qt Widgets (the desktop's own where Qt offers it),
// shown application-modal without a nested event loop.
class QtFolderDialog : public FolderDialog {
public:
    void open(const FolderDialogOptions& options, Answer answer) override;
};

}  // namespace korv
