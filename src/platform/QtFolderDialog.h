#pragma once

#include "FolderDialog.h"

namespace korv {

// The folder dialog of Qt Widgets (the desktop's own where Qt offers it).
class QtFolderDialog : public FolderDialog {
public:
    std::optional<QUrl> choose(const FolderDialogOptions& options) override;
};

}  // namespace korv
