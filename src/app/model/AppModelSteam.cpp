// The Steam sheet's side of a download: its steps and the result banner.
#include <memory>

#include <QPointer>

#include "app/model/AppModel.h"

namespace korv {

namespace {

// Merges several lambdas into one callable, so that std::visit picks the handler by the event's
// type. An event type that no handler accepts fails to compile.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Spelled out for compilers without aggregate deduction (clang 14).
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Names every title that is ready in state, including those that were ready before the download,
// so state must be read after a refresh.
QString steamResultText(const GameState& state)
{
    QStringList ready;
    for (const Title& title : GameFiles::titles()) {
        if (state.isReady(title))
            ready << QString::fromStdString(title.name);
    }
    if (ready.isEmpty())
        return QStringLiteral("The Steam download finished, but the games' files are not all there. Try again, or "
                              "add the game's folder instead.");
    return QStringLiteral("Downloaded from Steam: ") + ready.join(QStringLiteral(", ")) +
           QStringLiteral(". Ready to play.");
}

}  // namespace

void AppModel::openSteam()
{
    if (!idle())
        return;
    // With no attempt running, whatever the last one left on the sheet is wiped; a running attempt
    // keeps its step and QR code.
    if (!steam_) {
        setSteamStep(SteamStep::Idle);
        setSteamQR({});
        setSteamError({});
    }
    setSteamShown(true);
}

// The download takes the game files' lock itself; a refusal is told in the
// banner as well as on the sheet.
void AppModel::startSteam()
{
    if (steam_ || !idle())
        return;
    setMessage(std::nullopt);
    // Owned locally until the start succeeds, so the early return below destroys a refused
    // download and steam_ stays null.
    auto download = std::make_unique<SteamDownload>(
        [model = QPointer<AppModel>(this)](const SteamDownload::Event& event) {
            if (model)
                model->takeSteamEvent(event);
        },
        queue_, this);
    // Must be in place before start(), or the download would begin without the given probe.
    if (services_.steamFreeSpace)
        download->setFreeSpaceProbe(services_.steamFreeSpace);
    if (Result<> started = download->start(); !started.ok()) {
        const QString reason = QString::fromStdString(started.reason());
        setMessage(Message{Message::Kind::Error, reason});
        setSteamError(reason);
        setSteamStep(SteamStep::Failed);
        return;
    }
    // Its events arrive through the queue, after these.
    setSteamStep(SteamStep::Connecting);
    setSteamQR({});
    setSteamProgress(0);
    // A new estimate, so the speed of an earlier attempt does not distort this one.
    steamTimeLeft_ = {};
    setSteamFile({});
    setSteamError({});
    // From here on the object is disposed of by releaseSteam(), when a Failed or Finished event
    // arrives.
    steam_ = download.release();
    emit steamRunningChanged();
}

void AppModel::stopSteam()
{
    // Only asks for the stop: steam_ stays set, and the attempt counts as running until its
    // closing event.
    if (steam_)
        steam_->stop();
}

void AppModel::takeSteamEvent(const SteamDownload::Event& event)
{
    std::visit(Overloaded{
                   [this](const SteamDownload::Qr& qr) {
                       // The image goes in before the step, so it is there when the sheet turns to
                       // scanning.
                       setSteamQR(qr.image);
                       setSteamStep(SteamStep::Scan);
                   },
                   [this](const SteamDownload::Progress& progress) {
                       setSteamStep(SteamStep::Downloading);
                       // The amounts are the fraction applied to the fixed expectedBytes, not a
                       // count of bytes received: at 0.5 the detail shows half of that figure.
                       setSteamProgress(progress.fraction,
                                        detailOf(steamTimeLeft_, progress.fraction, SteamDownload::expectedBytes));
                       setSteamFile(progress.file);
                   },
                   [this](const SteamDownload::Failed& failed) {
                       releaseSteam();
                       setSteamStep(SteamStep::Failed);
                       setSteamError(failed.message);
                       // A failed download may still have changed the game files, so the state is
                       // read again.
                       refresh();
                   },
                   [this](const SteamDownload::Connecting&) { setSteamStep(SteamStep::Connecting); },
                   [this](const SteamDownload::SignedIn&) {
                       setSteamStep(SteamStep::Downloading);
                       // Once signed in, the code has served its purpose and leaves the sheet.
                       setSteamQR({});
                   },
                   [this](const SteamDownload::Finished& finished) {
                       releaseSteam();
                       setSteamStep(SteamStep::Done);
                       // The error text is used for the sign-in note here, although the step is
                       // Done.
                       setSteamError(finished.signInNote);
                       // The banner waits for the refresh, as steamResultText() would otherwise
                       // judge the titles by the state before the download.
                       refreshThen([this] { setMessage(Message{Message::Kind::Info, steamResultText(state_)}); });
                   },
               },
               event);
}

// The attempt has ended; the object goes once its own delivery is over.
void AppModel::releaseSteam()
{
    // Called while the download is still delivering an event, so deleting it at once would destroy
    // an object in use. Clearing steam_ right away lets startSteam() begin another attempt before
    // the deletion happens. Needs a non-null steam_.
    steam_->deleteLater();
    steam_ = nullptr;
    emit steamRunningChanged();
}

}  // namespace korv
