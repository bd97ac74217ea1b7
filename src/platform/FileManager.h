#pragma once

#include <QList>
#include <QUrl>

namespace korv {

// The desktop's file manager.
class FileManager {
public:
    virtual ~FileManager() = default;
    // Opens a window that shows the given items selected.
    virtual void showItems(const QList<QUrl>& items) = 0;
};

}  // namespace korv
