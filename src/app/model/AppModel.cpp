/*
 * Keeps what the window shows in fields on the main thread and changes them through setters that
 * signal only when a value differs. A refresh reads the game state in the background, posts it
 * through the queue to the main thread and publishes it there, then runs the follow-up it was
 * given. Each setter stores before it signals, so a handler that reads back gets the new value.
 */
#include "app/model/AppModel.h"

#include "FilePaths.h"
#include "app/model/StringLists.h"
#include "core/gamedata/Places.h"
#include "core/system/Folders.h"

namespace korv {

// The helper paths read services_, not the parameter, which is moved from by then; services_ must
// stay declared ahead of them.
AppModel::AppModel(Services services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      helpers_(services_.bundleRoot / "Contents/Helpers"),
      gameProgram_(helpers_ / "Korrath Lumivar Game.app/Contents/MacOS/korv"),
      queue_(MainQueue::create(this)),
      titles_(this),
      gameFolder_(Places::gameFolder()),
      steamAvailable_(SteamDownload::available())
{
    watchFoundCopies();
}

// Background work holds its own share of the queue, so the queue outlives the model, while the
// functions posted to it hold a bare pointer to the model.
AppModel::~AppModel() { queue_->close(); }

const std::filesystem::path& AppModel::saves()
{
    // Worked out at the first call and kept for the rest of the process.
    static const std::filesystem::path folder = Places::support() / "Saves";
    return folder;
}

QStringList AppModel::missing() const { return stringList(state_.missing); }

QStringList AppModel::videos() const { return stringList(state_.videos); }

QStringList AppModel::ready() const
{
    QStringList keys;
    for (const Title& title : GameFiles::titles()) {
        if (state_.isReady(title))
            keys << QString::fromStdString(title.key);
    }
    return keys;
}

QVariant AppModel::messageValue() const { return message_ ? QVariant::fromValue(*message_) : QVariant(); }

// No progress becomes an invalid QVariant, so a known 0.0 stays distinct from an unknown fraction.
QVariant AppModel::progressValue() const { return progress_ ? QVariant(*progress_) : QVariant(); }

void AppModel::clearMessage() { setMessage(std::nullopt); }

void AppModel::setSteamShown(bool shown) { update(steamShown_, shown, &AppModel::steamShownChanged); }

void AppModel::refresh() { refreshThen({}); }

void AppModel::refreshThen(std::function<void()> then)
{
    services_.background->start([queue = queue_, this, then = std::move(then)]() mutable {
        GameState state = GameState::current();
        // Runs only while the model exists: the queue is closed when it goes.
        queue->post([this, state = std::move(state), then = std::move(then)]() mutable {
            // Published first, so that a follow-up such as searchCopies() works against the new
            // state.
            publish(std::move(state));
            if (then)
                then();
        });
    });
}

// The game-files folder and the Steam tool are looked at again with each
// state: the setting that places the folder only changes together with a
// refresh, and a tool installed meanwhile is offered from then on.
void AppModel::publish(GameState state)
{
    // The folder is stored before stateChanged goes out, so its handlers find folder and state in
    // step.
    update(gameFolder_, Places::gameFolder(), &AppModel::gameFilesFolderChanged);
    update(steamAvailable_, SteamDownload::available(), &AppModel::steamAvailableChanged);
    // Has to come before the next line, which moves the state away.
    titles_.show(state);
    update(state_, std::move(state), &AppModel::stateChanged);
    emit refreshed();
}

void AppModel::reveal(const QUrl& folder)
{
    // Creates the folder first, so that one not made yet can be shown too.
    createFolders(pathFromUrl(folder));
    services_.fileManager->showItems({folder}, [queue = queue_, this, folder] {
        // Runs only while the model exists: the queue is closed when it goes.
        queue->post([this, folder] {
            setMessage(Message{Message::Kind::Error, QStringLiteral("The folder ") + pathText(pathFromUrl(folder)) +
                                                         QStringLiteral(" could not be shown: no file manager "
                                                                        "answered.")});
        });
    });
}

QUrl AppModel::gameFilesFolder() const { return fileUrl(gameFolder_); }

QString AppModel::gameFilesPath() const { return pathText(gameFolder_); }

QUrl AppModel::savedGamesFolder() { return fileUrl(saves()); }

QUrl AppModel::logsFolder() { return fileUrl(Places::logs()); }

void AppModel::setMessage(std::optional<Message> message)
{
    update(message_, std::move(message), &AppModel::messageChanged);
}

// The status is also the busy flag: any text, even an empty one, makes busy() true, and its signal
// has updateFoundCopy() withdraw or restore the offer.
void AppModel::setStatus(std::optional<QString> status)
{
    update(status_, std::move(status), &AppModel::statusChanged);
}

void AppModel::setProgress(std::optional<double> progress, QString detail)
{
    // Fraction and detail share one signal, so both are compared and stored before it: 0.5 again
    // with a new detail still signals, once.
    if (progress_ == progress && progressDetail_ == detail)
        return;
    progress_ = progress;
    progressDetail_ = std::move(detail);
    emit progressChanged();
}

void AppModel::setGameRunning(bool running) { update(gameRunning_, running, &AppModel::gameRunningChanged); }

void AppModel::setPlaying(std::optional<QString> key) { update(playing_, std::move(key), &AppModel::playingChanged); }

void AppModel::setSteamStep(SteamStep step) { update(steamStep_, step, &AppModel::steamStepChanged); }

void AppModel::setSteamQR(QImage image) { update(steamQR_, std::move(image), &AppModel::steamQRChanged); }

void AppModel::setSteamFile(QString file) { update(steamFile_, std::move(file), &AppModel::steamFileChanged); }

void AppModel::setSteamProgress(double progress, QString detail)
{
    if (steamProgress_ == progress && steamDetail_ == detail)
        return;
    steamProgress_ = progress;
    steamDetail_ = std::move(detail);
    emit steamProgressChanged();
}

void AppModel::setSteamError(QString error) { update(steamError_, std::move(error), &AppModel::steamErrorChanged); }

}  // namespace korv
