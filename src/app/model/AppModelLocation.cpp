// Where the game files are kept: moving them, removing them.
#include <system_error>

#include <QPointer>

#include "FilePaths.h"
#include "gamedata/Places.h"
#include "model/AppModel.h"
#include "model/GameFolderMove.h"

namespace korv {

namespace {

// The same folder once "." and ".." are resolved, trailing separators aside.
bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b)
{
    auto normal = [](const std::filesystem::path& path) {
        std::filesystem::path result = path.lexically_normal();
        return result.has_filename() ? result : result.parent_path();
    };
    return normal(a) == normal(b);
}

}  // namespace

void AppModel::chooseGameFolder()
{
    if (!idle())
        return;
    services_.folderDialog->open(
        {.message = QStringLiteral("Choose where to keep the game's files (about 16 GB for both games). They go in a "
                                   "folder called Game there."),
         .confirmTitle = QStringLiteral("Use This Folder"),
         .canCreateFolders = true},
        [model = QPointer<AppModel>(this)](const std::optional<QUrl>& chosen) {
            if (model && chosen)
                model->useGameFolder(*chosen);
        });
}

// The dialog's answer: the model may have become busy while it was open.
void AppModel::useGameFolder(const QUrl& chosen)
{
    if (!idle() || !chosen.isLocalFile())
        return;
    const std::filesystem::path parent = pathFromUrl(chosen);
    const std::filesystem::path current = Places::gameFolder();
    if (sameFolder(current, parent / "Game"))
        return;
    setMessage(std::nullopt);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(current, error))) {
        Places::storeGameParent(parent);
        setMessage(Message{Message::Kind::Info, "Game files will go in " + pathText(parent / "Game") + u'.'});
        refresh();
        return;
    }
    setStatus(QStringLiteral("Moving the game files…"));
    setProgress(std::nullopt);
    startMove(parent);
}

std::optional<GameFilesLock> AppModel::lockGameFiles()
{
    try {
        if (auto lock = GameFilesLock::take())
            return lock;
        setMessage(Message{Message::Kind::Error, QString::fromStdString(GameFilesLock::busyText())});
    } catch (const std::system_error& error) {
        setMessage(Message{Message::Kind::Error, QString::fromStdString(error.what())});
    }
    return std::nullopt;
}

void AppModel::startMove(const std::filesystem::path& parent)
{
    auto lock = lockGameFiles();
    if (!lock) {
        setStatus(std::nullopt);
        return;
    }
    services_.background->start([queue = queue_, this, from = Places::gameFolder(), parent,
                                 lock = std::make_shared<GameFilesLock>(std::move(*lock))]() mutable {
        Result<> moved = moveGameFolder(from, parent);
        // Free before the model hears of the end and may start another change.
        lock.reset();
        queue->post([this, parent, moved] { finishMove(parent, moved); });
    });
}

void AppModel::finishMove(const std::filesystem::path& parent, const Result<>& moved)
{
    setStatus(std::nullopt);
    if (!moved.ok()) {
        setMessage(Message{Message::Kind::Error,
                           QStringLiteral("The game files were not moved: ") + QString::fromStdString(moved.reason())});
        return;
    }
    Places::storeGameParent(parent);
    setMessage(Message{Message::Kind::Info, "The game files are now in " + pathText(parent / "Game") + u'.'});
    refresh();
}

void AppModel::removeGameData()
{
    if (!idle())
        return;
    auto lock = lockGameFiles();
    if (!lock)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(Places::gameFolder(), ignored);
    refreshThen([this] { searchCopies(); });
    setMessage(
        Message{Message::Kind::Info, QStringLiteral("The copied game files were removed. Saved games were kept.")});
}

}  // namespace korv
