#include "ModelRig.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaMethod>

#include "FilePaths.h"
#include "core/gamedata/Places.h"
#include "core/system/UserFolders.h"

namespace korv::test {

// Notes the request, then answers at once unless the test holds the dialog open. `this->` is
// needed because the parameter hides the method of the same name.
void FakeFolderDialog::open(const FolderDialogOptions& options, Answer reply)
{
    asked.append(options);
    pending_ = std::move(reply);
    if (!holding)
        this->reply();
}

bool FakeFolderDialog::reply()
{
    if (!pending_)
        return false;
    // The callback is taken out and cleared before it runs, so it may open the dialog again
    // without its new request being wiped, and a second reply() returns false.
    Answer answering = std::move(pending_);
    pending_ = nullptr;
    answering(answer);
    return true;
}

std::optional<std::string> FakeSettings::string(const std::string& key) const
{
    // Background jobs may read settings while the test writes them. The value is returned as a
    // copy, so nothing points into the map once the lock is released.
    std::lock_guard guard(lock_);
    auto found = values_.find(key);
    return found == values_.end() ? std::nullopt : std::optional(found->second);
}

void FakeSettings::setString(const std::string& key, const std::string& value)
{
    std::lock_guard guard(lock_);
    values_[key] = value;
}

namespace {

void clearPlaces()
{
    std::filesystem::remove_all(Places::support());
    std::filesystem::remove_all(Places::logs());
}

void installStandInGame(const std::filesystem::path& bundle)
{
    // The fake game is linked where the model looks inside the bundle. An existing link would make
    // this throw, so the bundle has to be new.
    const auto game = bundle / "Contents/Helpers/Korrath Lumivar Game.app/Contents/MacOS/korv";
    std::filesystem::create_directories(game.parent_path());
    std::filesystem::create_symlink(KORV_FAKE_GAME, game);
}

}  // namespace

std::filesystem::path drivesFolder() { return UserFolders::home().parent_path() / "drives"; }

AppModel::CopySearch isolatedCopySearch()
{
    return [] {
        // Filled in when the search runs, so it uses the folders in force at that moment.
        const CopyFinder::Setting setting{
            .home = UserFolders::home(), .driveFolders = {drivesFolder()}, .ownGameFolder = Places::gameFolder()};
        return CopyFinder(setting).find();
    };
}

ModelRig::ModelRig(FreeSpaceProbe freeSpace, AppModel::CopySearch findCopies)
{
    clearPlaces();
    installStandInGame(bundle.path());
    Places::useSettings(settings);
    model = std::make_unique<AppModel>(AppModel::Services{.bundleRoot = bundle.path(),
                                                          .folderDialog = dialog,
                                                          .fileManager = fileManager,
                                                          .activation = activation,
                                                          .background = background,
                                                          .steamFreeSpace = std::move(freeSpace),
                                                          .findCopies = std::move(findCopies),
                                                          .now = [this] { return clock(); }});
}

ModelRig::~ModelRig()
{
    // A job still running would write into the folders removed below.
    if (model && model->status()) {
        // Cancelling itself changes the status to "Cancelling…", so one signal is not enough: the
        // loop waits until the busy line is gone, or a minute passes without a change.
        QSignalSpy ended(model.get(), &AppModel::statusChanged);
        model->cancelImport();
        while (model->status() && ended.wait(60000)) {}
    }
    model.reset();
    // What still runs ends before its folders are cleared.
    background->drain(std::chrono::minutes(1));
    Places::useSettings(nullptr);
    clearPlaces();
}

bool ModelRig::refreshed()
{
    // The spy sees only what is emitted after this point, so call this before the event loop has
    // had a chance to deliver the refresh.
    QSignalSpy spy(model.get(), &AppModel::refreshed);
    return spy.wait(10000);
}

bool ModelRig::waitForMessage()
{
    QSignalSpy spy(model.get(), &AppModel::messageChanged);
    // The first change decides: if it leaves no banner, the result is false.
    return spy.wait(60000) && model->message();
}

bool ModelRig::settle()
{
    // Delivered events can start new jobs, so draining and delivering repeat until nothing is
    // left. All rounds share one minute: after 20 seconds, 40 remain.
    const QDeadlineTimer deadline(60000);
    do {
        if (!background->drain(std::chrono::milliseconds(deadline.remainingTime())))
            return false;
        QCoreApplication::sendPostedEvents();
    } while (!background->drain(std::chrono::milliseconds(0)));
    return true;
}

bool ModelRig::installGame()
{
    // The opening refresh has to end first, or the wait below could take it for the one that finds
    // the game.
    if (!refreshed())
        return false;
    makeCollection(Places::gameFolder());
    model->refresh();
    return refreshed() && model->state().anyReady();
}

QStringList ModelRig::tryIdleOnlyActions(const QUrl& folder)
{
    // With an answer ready, a dialog opened by mistake would go on to an import and show up in the
    // recorder.
    dialog->answer = folder;
    ChangeRecorder recorder(*model);
    for (const Title& title : GameFiles::titles())
        model->play(title);
    model->chooseFiles();
    model->add({folder});
    model->chooseGameFolder();
    model->removeGameData();
    model->openSteam();
    model->startSteam();
    return recorder.emitted();
}

ChangeRecorder::ChangeRecorder(const AppModel& model)
{
    const QMetaObject& meta = AppModel::staticMetaObject;
    // Starting at methodOffset() leaves out what QObject declares, such as destroyed().
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        QMetaMethod method = meta.method(i);
        if (method.methodType() == QMetaMethod::Signal)
            spies_.emplace_back(QString::fromLatin1(method.name()), std::make_unique<QSignalSpy>(&model, method));
    }
}

QStringList ChangeRecorder::emitted() const
{
    QStringList names;
    // Each signal is named once, in the order of declaration, however often it was emitted.
    for (const auto& [name, spy] : spies_) {
        if (!spy->isEmpty())
            names << name;
    }
    return names;
}

namespace {

dev_t deviceOf(const std::filesystem::path& path)
{
    struct stat info {};
    // Zero stands for a path that cannot be examined.
    return ::stat(path.c_str(), &info) == 0 ? info.st_dev : 0;
}

}  // namespace

OtherVolumeFolder::OtherVolumeFolder()
{
    const std::filesystem::path otherVolume = "/dev/shm";
    // Without a second volume path_ stays empty, and tests have to check for that.
    if (deviceOf(otherVolume) == 0 || deviceOf(otherVolume) == deviceOf(std::filesystem::temp_directory_path()))
        return;
    // The process number keeps test programs running side by side apart; remains under the same
    // number are removed first.
    path_ = otherVolume / ("korv-move-" + std::to_string(::getpid()));
    std::filesystem::remove_all(*path_);
    std::filesystem::create_directories(*path_);
}

OtherVolumeFolder::~OtherVolumeFolder()
{
    if (path_)
        std::filesystem::remove_all(*path_);
}

void useStandInDownloader(const std::filesystem::path& depot)
{
    // Both variables stay set for the rest of the process and are inherited by the programs it
    // starts, so call this before the download begins.
    qputenv("KORV_DEPOTDOWNLOADER", KORV_FAKE_DOWNLOADER);
    qputenv("FAKE_DEPOT", depot.c_str());
}

}  // namespace korv::test
