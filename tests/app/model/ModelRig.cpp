#include "ModelRig.h"

#include <cstdlib>

#include <QMetaMethod>

#include "gamedata/Places.h"

namespace korv::test {

std::optional<std::string> FakeSettings::string(const std::string& key) const
{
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
    const auto game = bundle / "Contents/Helpers/Korrath Lumivar Game.app/Contents/MacOS/korv";
    std::filesystem::create_directories(game.parent_path());
    std::filesystem::create_symlink(KORV_FAKE_GAME, game);
}

}  // namespace

ModelRig::ModelRig(SteamDownload::FreeSpaceProbe freeSpace)
{
    clearPlaces();
    installStandInGame(bundle.path());
    Places::useSettings(settings);
    model = std::make_unique<AppModel>(AppModel::Services{.bundleRoot = bundle.path(),
                                                          .folderDialog = dialog,
                                                          .fileManager = fileManager,
                                                          .activation = activation,
                                                          .settings = settings,
                                                          .steamFreeSpace = std::move(freeSpace)});
}

ModelRig::~ModelRig()
{
    // A job still running would write into the folders removed below.
    if (model && model->status()) {
        QSignalSpy ended(model.get(), &AppModel::statusChanged);
        model->cancelImport();
        while (model->status() && ended.wait(60000)) {
        }
    }
    model.reset();
    Places::useSettings(nullptr);
    clearPlaces();
}

bool ModelRig::refreshed()
{
    QSignalSpy spy(model.get(), &AppModel::refreshed);
    return spy.wait(10000);
}

bool ModelRig::installGame()
{
    if (!refreshed())
        return false;
    makeCollection(Places::gameFolder());
    model->refresh();
    return refreshed() && model->state().anyReady();
}

QStringList ModelRig::tryIdleOnlyActions(const QUrl& folder)
{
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
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        QMetaMethod method = meta.method(i);
        if (method.methodType() == QMetaMethod::Signal)
            spies_.emplace_back(QString::fromLatin1(method.name()), std::make_unique<QSignalSpy>(&model, method));
    }
}

QStringList ChangeRecorder::emitted() const
{
    QStringList names;
    for (const auto& [name, spy] : spies_) {
        if (!spy->isEmpty())
            names << name;
    }
    return names;
}

void isolateProcess(const std::filesystem::path& root)
{
    for (const auto& [name, value] : isolatedEnvironment(root)) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

QUrl folderUrl(const std::filesystem::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

}  // namespace korv::test
