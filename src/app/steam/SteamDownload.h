#pragma once

#include <QImage>
#include <QObject>
#include <QProcess>
#include <QString>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "MainQueue.h"
#include "core/gamedata/GameFilesLock.h"
#include "core/steam/DownloadFiles.h"
#include "core/steam/DownloadOutput.h"
#include "core/system/FreeSpace.h"
#include "core/system/Result.h"

namespace korv {

// One attempt to fetch the game data from Steam with DepotDownloader.
// Each attempt uses a new object. Every event reaches the report callback on
// the main thread, asynchronously and in the order it was emitted; an
// attempt ends with exactly one Failed or Finished event, after which the
// owner may drop the object.
class SteamDownload : public QObject {
    Q_OBJECT

public:
    struct Qr {
        QImage image;  // Format_Grayscale8, 8 x 8 pixels per module
    };
    struct Progress {
        double fraction;  // 0 to 1
        QString file;     // the file name, without its folder
    };
    struct Failed {
        QString message;  // shown to the user as it is
    };
    struct Connecting {};
    struct SignedIn {};
    struct Finished {
        QString signInNote;  // shown to the user when not empty: the sign-in stayed
    };
    using Event = std::variant<Qr, Progress, Failed, Connecting, SignedIn, Finished>;
    using Report = std::function<void(const Event&)>;

    static constexpr long long expectedBytes = DownloadFiles::expectedBytes;

    // Events travel through the owner's queue, the one its background jobs
    // post to as well, so that every hand-over to the main thread keeps one
    // order and one lock.
    SteamDownload(Report report, std::shared_ptr<MainQueue> queue, QObject* parent = nullptr);
    // Destroying a running attempt is its owner stopping it for good: the
    // tool is ended and the sign-in forgotten, and no further event is sent.
    ~SteamDownload() override;

    // Takes the game files' lock, prepares the folders and the file list,
    // checks the room and launches the tool; returns at once. Called once,
    // on the main thread. While another run holds the lock (it changes the
    // game files) it touches nothing, sends no event and says so, in the
    // text for the user. The lock is held until the attempt's last event is
    // sent, or until the object is destroyed.
    Result<> start();
    // The owner's stop: the outcome arrives later as a Failed event. The
    // tool is asked to end, and killed with its process group when it has
    // not ended a few seconds later.
    void stop();

    // The tool to run: KORV_DEPOTDOWNLOADER when set, else the bundle's own
    // when it is there, else the first DepotDownloader on PATH (the bundle's
    // path when there is none).
    static QString program();
    // Whether program() names an executable file.
    static bool available();

    // Replaces the free-space measurement of the game folder's volume.
    void setFreeSpaceProbe(FreeSpaceProbe probe);

private:
    void emitEvent(const DownloadEvent& event);
    void fail(const std::string& reason);
    Result<> prepare();
    void launch();
    void killGroup();
    void readOutput();
    void processEnded(int exitCode, QProcess::ExitStatus status);

    // First, so that it goes last: after the tool has ended with process_.
    std::optional<GameFilesLock> lock_;
    Report report_;
    std::shared_ptr<MainQueue> queue_;
    FreeSpaceProbe freeSpace_;
    std::unique_ptr<QProcess> process_;  // set once the launch succeeded
    bool cancelled_ = false;
    DownloadRun run_;
    DownloadOutput output_;
};

}  // namespace korv
