#pragma once

#include "FileManager.h"

namespace korv {

// Asks the desktop's file manager over D-Bus (org.freedesktop.FileManager1)
// to show the items selected; where no file manager answers, opens the
// folders that hold them instead, and says when that fails too.
class DesktopFileManager : public FileManager {
public:
    void showItems(const QList<QUrl>& items, Failed failed) override;
};

}  // namespace korv
