// Starting the game and watching it end.
#include <system_error>

#include "FileManagerName.h"
#include "app/model/AppModel.h"
#include "core/gamedata/Places.h"
#include "core/system/Folders.h"

namespace korv {

namespace {

// An empty title.saves means the title keeps its saves directly in the common folder. With
// title.saves "one" the result is saves() / "one".
std::filesystem::path savesFolderOf(const Title& title)
{
    return title.saves.empty() ? AppModel::saves() : AppModel::saves() / title.saves;
}

}  // namespace

void AppModel::play(const QString& key)
{
    // A key that matches no title gives a null pointer and the call does nothing, without a
    // message.
    if (const Title* title = GameFiles::title(key.toStdString()))
        play(*title);
}

void AppModel::play(const Title& title)
{
    // One game at a time, and none while the busy line is up, since an import or a move may then
    // be changing the files it would read.
    if (!state_.isReady(title) || gameRunning_ || status_)
        return;
    setMessage(std::nullopt);
    createFolders(Places::logs());
    const std::filesystem::path savesFolder = savesFolderOf(title);
    createFolders(savesFolder);
    try {
        // The end goes through the queue, so gameEnded(), which destroys game_, does not run
        // inside the callback of that same object.
        game_ = GameProcess::start(
            gameProgram_, gameArguments(title, savesFolder), Places::logs() / "game.log",
            [queue = queue_, this](ProcessEnd end) { queue->post([this, end] { gameEnded(end); }); });
    } catch (const std::system_error& error) {
        setMessage(Message{Message::Kind::Error,
                           QStringLiteral("The game could not be started: ") + QString::fromLocal8Bit(error.what())});
        return;
    }
    // Reached only when start() did not throw, so a failed start leaves the running flag and the
    // playing key untouched.
    setGameRunning(true);
    setPlaying(QString::fromStdString(title.key));
}

std::filesystem::path AppModel::library(const Title& title) const
{
    return services_.bundleRoot / "Contents/Frameworks" / title.library;
}

std::vector<std::string> AppModel::gameArguments(const Title& title, const std::filesystem::path& savesFolder) const
{
    return {"--game",  title.key,           "--data", Places::gameFolder().string(), "--lib", library(title).string(),
            "--saves", savesFolder.string()};
}

void AppModel::gameEnded(ProcessEnd end)
{
    game_.reset();
    setGameRunning(false);
    setPlaying(std::nullopt);
    // A normal end puts up no message; the window comes to the front either way.
    if (!end.normal())
        setMessage(Message{Message::Kind::Error, QStringLiteral("The game stopped unexpectedly. Its log is in the "
                                                                "Logs folder (Maintenance, Show Logs in ") +
                                                     fileManagerName() + QStringLiteral(").")});
    services_.activation->bringToFront({});
}

}  // namespace korv
