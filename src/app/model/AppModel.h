#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include "AppActivation.h"
#include "Background.h"
#include "FileManager.h"
#include "FolderDialog.h"
#include "GameProcess.h"
#include "MainQueue.h"
#include "app/model/ImportOutcome.h"
#include "app/model/Message.h"
#include "app/model/TitleList.h"
#include "app/steam/SteamDownload.h"
#include "core/finder/CopyFinder.h"
#include "core/gamedata/FolderRemoval.h"
#include "core/gamedata/GameState.h"
#include "core/system/Result.h"
#include "core/text/TimeLeft.h"

namespace korv {

class Importer;

// The one object behind the window: what it shows, and every user action.
// It lives on the main thread; background work reports back through a
// queue that the model closes when it goes.
class AppModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The window is handed its model.")
    // The title rows: one per title, with what the state says of it.
    Q_PROPERTY(korv::TitleList* titles READ titles CONSTANT FINAL)
    // The state as lists: the shared files missing, which a line names, and
    // the keys of the titles that are ready and that have their videos.
    Q_PROPERTY(QStringList missing READ missing NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool any READ any NOTIFY stateChanged FINAL)
    Q_PROPERTY(QStringList videos READ videos NOTIFY stateChanged FINAL)
    Q_PROPERTY(QStringList ready READ ready NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool anyReady READ anyReady NOTIFY stateChanged FINAL)
    Q_PROPERTY(QVariant message READ messageValue NOTIFY messageChanged FINAL)
    Q_PROPERTY(QString status READ statusText NOTIFY statusChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY statusChanged FINAL)
    Q_PROPERTY(QVariant progress READ progressValue NOTIFY progressChanged FINAL)
    // How much of how much and the time left, under the busy line; empty
    // while the sizes are not known.
    Q_PROPERTY(QString progressDetail READ progressDetail NOTIFY progressChanged FINAL)
    Q_PROPERTY(bool gameRunning READ gameRunning NOTIFY gameRunningChanged FINAL)
    Q_PROPERTY(QString playing READ playingKey NOTIFY playingChanged FINAL)
    Q_PROPERTY(bool steamShown READ steamShown WRITE setSteamShown NOTIFY steamShownChanged FINAL)
    Q_PROPERTY(SteamStep steamStep READ steamStep NOTIFY steamStepChanged FINAL)
    Q_PROPERTY(QImage steamQR READ steamQR NOTIFY steamQRChanged FINAL)
    Q_PROPERTY(QString steamFile READ steamFile NOTIFY steamFileChanged FINAL)
    Q_PROPERTY(double steamProgress READ steamProgress NOTIFY steamProgressChanged FINAL)
    // How much of how much and the time left, under the file line.
    Q_PROPERTY(QString steamDetail READ steamDetail NOTIFY steamProgressChanged FINAL)
    Q_PROPERTY(QString steamError READ steamError NOTIFY steamErrorChanged FINAL)
    Q_PROPERTY(bool steamRunning READ steamRunning NOTIFY steamRunningChanged FINAL)
    // Whether the Steam download can be offered: its tool is there.
    Q_PROPERTY(bool steamAvailable READ steamAvailable NOTIFY steamAvailableChanged FINAL)
    // A number for the views, exact far beyond this size.
    Q_PROPERTY(double steamExpectedBytes READ steamExpectedBytes CONSTANT FINAL)
    // The game-files folder, as a path and as the maintenance menu shows it.
    Q_PROPERTY(QString gameFilesPath READ gameFilesPath NOTIFY gameFilesFolderChanged FINAL)
    Q_PROPERTY(QUrl gameFilesFolder READ gameFilesFolder NOTIFY gameFilesFolderChanged FINAL)
    Q_PROPERTY(QUrl savedGamesFolder READ savedGamesFolder CONSTANT FINAL)
    Q_PROPERTY(QUrl logsFolder READ logsFolder CONSTANT FINAL)
    Q_PROPERTY(QString foundCopy READ foundCopy NOTIFY foundCopyChanged FINAL)
    // Why the game files cannot be kept elsewhere; empty when they can.
    Q_PROPERTY(QString gameFolderFixed READ gameFolderFixed CONSTANT FINAL)

public:
    using Message = korv::Message;

    enum class SteamStep { Idle, Connecting, Scan, Downloading, Done, Failed };
    Q_ENUM(SteamStep)

    // Looks for copies of the collection on this computer; runs off the main thread.
    using CopySearch = std::function<std::vector<FoundCopy>()>;

    // What the model needs from the platform; tests give their own.
    struct Services {
        std::filesystem::path bundleRoot;
        std::shared_ptr<FolderDialog> folderDialog;
        std::shared_ptr<FileManager> fileManager;
        std::shared_ptr<AppActivation> activation;
        // Runs the refreshes, the import and the move.
        std::shared_ptr<Background> background;
        // Measures the room for a Steam download; none: the volume's own.
        FreeSpaceProbe steamFreeSpace;
        // none: this user's usual places.
        CopySearch findCopies;
        // The time the estimates of the time left go by; none: the steady clock.
        std::function<TimeLeft::Clock::time_point()> now;
    };

    // Schedules the first refresh; the state stays empty until it is done.
    explicit AppModel(Services services, QObject* parent = nullptr);
    ~AppModel() override;

    // The root of all saved games.
    static const std::filesystem::path& saves();

    const GameState& state() const { return state_; }
    const std::optional<Message>& message() const { return message_; }
    const std::optional<QString>& status() const { return status_; }
    const std::optional<double>& progress() const { return progress_; }
    const QString& progressDetail() const { return progressDetail_; }
    bool gameRunning() const { return gameRunning_; }
    const std::optional<QString>& playing() const { return playing_; }
    bool cancelling() const { return cancelling_; }
    bool steamShown() const { return steamShown_; }
    SteamStep steamStep() const { return steamStep_; }
    const QImage& steamQR() const { return steamQR_; }
    const QString& steamFile() const { return steamFile_; }
    double steamProgress() const { return steamProgress_; }
    const QString& steamDetail() const { return steamDetail_; }
    const QString& steamError() const { return steamError_; }
    bool steamRunning() const { return steam_ != nullptr; }
    // Looked for at the start and again at each refresh.
    bool steamAvailable() const { return steamAvailable_; }
    static double steamExpectedBytes() { return double(SteamDownload::expectedBytes); }
    TitleList* titles() { return &titles_; }
    // The game-files folder as the latest refresh found it. The setting
    // that places it is only ever changed together with a refresh.
    QString gameFilesPath() const;
    QUrl gameFilesFolder() const;
    static QUrl savedGamesFolder();
    static QUrl logsFolder();
    // The folder of a copy found on this computer that an import would add
    // something from; empty when there is none to offer or the model is busy.
    const QString& foundCopy() const { return foundCopy_; }
    QString gameFolderFixed() const;

    // What the views write themselves: closing the banner and the sheet.
    Q_INVOKABLE void clearMessage();
    void setSteamShown(bool shown);

    // Actions; each does nothing when the model is not in a state to take it.
    Q_INVOKABLE void chooseFiles();
    Q_INVOKABLE void add(const QList<QUrl>& folders);
    Q_INVOKABLE void cancelImport();
    Q_INVOKABLE void play(const QString& key);
    void play(const Title& title);
    Q_INVOKABLE void chooseGameFolder();
    Q_INVOKABLE void removeGameData();
    Q_INVOKABLE void reveal(const QUrl& folder);
    Q_INVOKABLE void openSteam();
    Q_INVOKABLE void startSteam();
    // The sheet's Stop: the download ends later with its own failure.
    Q_INVOKABLE void stopSteam();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void addFoundCopy();

signals:
    void stateChanged();
    void messageChanged();
    void statusChanged();
    void progressChanged();
    void gameRunningChanged();
    void playingChanged();
    void steamShownChanged();
    void steamStepChanged();
    void steamQRChanged();
    void steamFileChanged();
    void steamProgressChanged();
    void steamErrorChanged();
    void steamRunningChanged();
    void steamAvailableChanged();
    void gameFilesFolderChanged();
    void foundCopyChanged();
    // Each refresh has published its state (changed or not).
    void refreshed();

private:
    QStringList missing() const;
    bool any() const { return state_.any; }
    QStringList videos() const;
    QStringList ready() const;
    bool anyReady() const { return state_.anyReady(); }
    QVariant messageValue() const;
    QString statusText() const { return status_.value_or(QString()); }
    bool busy() const { return status_.has_value(); }
    QVariant progressValue() const;
    QString playingKey() const { return playing_.value_or(QString()); }

    bool idle() const { return !status_ && !gameRunning_; }
    void refreshThen(std::function<void()> then);
    void publish(GameState state);

    void takeReport(std::optional<double> fraction, const QString& text);
    // The caption under the busy line for a copy that is fraction done.
    QString importDetail(double fraction);
    // How much of total bytes a transfer that is fraction done has done,
    // and the time left once left knows it.
    QString detailOf(TimeLeft& left, double fraction, long long total) const;
    void finishImport(const ImportOutcome& outcome);

    std::filesystem::path library(const Title& title) const;
    std::vector<std::string> gameArguments(const Title& title, const std::filesystem::path& savesFolder) const;
    void gameEnded(ProcessEnd end);

    void useGameFolder(const QUrl& chosen);
    void useEmptyGameFolder(const std::filesystem::path& parent);
    void startMove(const std::filesystem::path& parent);
    void takeMoveProgress(double fraction);
    void finishMove(const std::filesystem::path& parent, const Result<>& moved);
    void finishRemoval(const Result<std::optional<Leftover>>& removed);

    void watchFoundCopies();
    void searchCopies();
    void takeFoundCopies(unsigned search, std::vector<FoundCopy> copies);
    void updateFoundCopy();

    void takeSteamEvent(const SteamDownload::Event& event);
    void releaseSteam();

    template <typename T>
    void update(T& field, T value, void (AppModel::*changed)());
    void setMessage(std::optional<Message> message);
    void setStatus(std::optional<QString> status);
    void setProgress(std::optional<double> progress, QString detail = {});
    void setGameRunning(bool running);
    void setPlaying(std::optional<QString> key);
    void setSteamStep(SteamStep step);
    void setSteamQR(QImage image);
    void setSteamFile(QString file);
    void setSteamProgress(double progress, QString detail = {});
    void setSteamError(QString error);

    Services services_;
    std::filesystem::path helpers_;
    std::filesystem::path gameProgram_;
    std::shared_ptr<MainQueue> queue_;

    GameState state_;
    TitleList titles_;
    std::filesystem::path gameFolder_;
    std::optional<Message> message_;
    std::optional<QString> status_;
    std::optional<double> progress_;
    QString progressDetail_;
    TimeLeft importTimeLeft_;
    bool gameRunning_ = false;
    std::optional<QString> playing_;
    std::shared_ptr<Importer> importer_;
    std::optional<pid_t> game_;
    bool cancelling_ = false;
    bool steamShown_ = false;
    SteamStep steamStep_ = SteamStep::Idle;
    QImage steamQR_;
    QString steamFile_;
    double steamProgress_ = 0;
    QString steamDetail_;
    TimeLeft steamTimeLeft_;
    QString steamError_;
    SteamDownload* steam_ = nullptr;
    bool steamAvailable_;
    std::vector<FoundCopy> foundCopies_;
    QString foundCopy_;
    unsigned copySearches_ = 0;  // only the latest search's result counts
};

// Here, not in one source file: every part of the model sets its fields through it.
template <typename T>
void AppModel::update(T& field, T value, void (AppModel::*changed)())
{
    if (field == value)
        return;
    field = std::move(value);
    emit(this->*changed)();
}

}  // namespace korv
