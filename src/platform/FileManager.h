#pragma once

#include <functional>

#include <QList>
#include <QUrl>

namespace korv {

// The desktop's file manager.
class FileManager {
public:
    // Runs on the main thread when nothing could show the items.
    using Failed = std::function<void()>;

    virtual ~FileManager() = default;
    // Opens a window that shows the given items selected.
    virtual void showItems(const QList<QUrl>& items, Failed failed) = 0;
};

}  // namespace korv
