// Where the game files are kept: moving them, removing them.
#include <system_error>

#include <QPointer>

#include "FilePaths.h"
#include "app/model/AppModel.h"
#include "core/gamedata/GameFilesRemoval.h"
#include "core/gamedata/GameFolderMove.h"
#include "core/gamedata/Places.h"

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

bool present(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

QString alreadyThere(const std::filesystem::path& parent)
{
    return "There is already a folder called Game in " + pathText(parent) + u'.';
}

}  // namespace

QString AppModel::gameFolderFixed() const
{
    const auto& home = Places::home();
    return home ? "The game files stay in the folder that KORV_HOME names (" + pathText(*home) + ")." : QString();
}

// While KORV_HOME names the folder, no other one is ever used.
void AppModel::chooseGameFolder()
{
    if (!idle() || Places::home())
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
    if (!present(current)) {
        useEmptyGameFolder(parent);
        return;
    }
    setStatus(QStringLiteral("Moving the game files…"));
    setProgress(std::nullopt);
    startMove(parent);
}

// No game files yet: a "Game" folder there is taken only when nothing of
// anyone else's is in it, since removing the game files later removes it.
void AppModel::useEmptyGameFolder(const std::filesystem::path& parent)
{
    if (!canAdopt(parent / "Game")) {
        setMessage(Message{Message::Kind::Error, alreadyThere(parent)});
        return;
    }
    Places::storeGameParent(parent);
    setMessage(Message{Message::Kind::Info, "Game files will go in " + pathText(parent / "Game") + u'.'});
    refresh();
}

// The move checks the destination and takes both folders' locks itself.
void AppModel::startMove(const std::filesystem::path& parent)
{
    services_.background->start([queue = queue_, this, from = Places::gameFolder(), parent] {
        auto progress = [queue, this](double fraction) {
            queue->post([this, fraction] { takeMoveProgress(fraction); });
        };
        Result<> moved = moveGameFolder(from, parent, progress);
        queue->post([this, parent, moved] { finishMove(parent, moved); });
    });
}

void AppModel::takeMoveProgress(double fraction)
{
    if (status_)
        setProgress(fraction);
}

// The move stored the new place itself, before it removed the old folder.
void AppModel::finishMove(const std::filesystem::path& parent, const Result<>& moved)
{
    setStatus(std::nullopt);
    setProgress(std::nullopt);
    if (!moved.ok()) {
        setMessage(Message{Message::Kind::Error, QString::fromStdString(moved.reason())});
        return;
    }
    setMessage(Message{Message::Kind::Info, "The game files are now in " + pathText(parent / "Game") + u'.'});
    refresh();
}

void AppModel::removeGameData()
{
    if (!idle())
        return;
    setStatus(QStringLiteral("Removing the game files…"));
    setProgress(std::nullopt);
    services_.background->start([queue = queue_, this, folder = Places::gameFolder()] {
        Result<std::optional<Leftover>> removed = removeGameFiles(folder);
        queue->post([this, removed] { finishRemoval(removed); });
    });
}

// A refusal changed nothing, so there is nothing to look at again.
void AppModel::finishRemoval(const Result<std::optional<Leftover>>& removed)
{
    setStatus(std::nullopt);
    if (!removed.ok()) {
        setMessage(Message{Message::Kind::Error, QString::fromStdString(removed.reason())});
        return;
    }
    refreshThen([this] { searchCopies(); });
    if (const std::optional<Leftover>& leftover = removed.value()) {
        setMessage(Message{Message::Kind::Error,
                           "The copied game files could not all be removed. " + pathText(leftover->path) +
                               " is still there: " + QString::fromStdString(leftover->reason) + u'.'});
        return;
    }
    setMessage(
        Message{Message::Kind::Info, QStringLiteral("The copied game files were removed. Saved games were kept.")});
}

}  // namespace korv
