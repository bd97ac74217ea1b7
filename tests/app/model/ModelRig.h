#pragma once

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QList>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include "AppActivation.h"
#include "Background.h"
#include "FileManager.h"
#include "FilePaths.h"
#include "FolderDialog.h"
#include "TestSupport.h"
#include "app/model/AppModel.h"
#include "core/gamedata/SettingsStore.h"

namespace korv::test {

// Answers with answer: at once, or, while holding, when told to reply().
class FakeFolderDialog : public FolderDialog {
public:
    void open(const FolderDialogOptions& options, Answer reply) override;
    // Gives the open dialog's answer; false when none is open.
    bool reply();

    std::optional<QUrl> answer;
    bool holding = false;
    QList<FolderDialogOptions> asked;

private:
    Answer pending_;
};

// Records what it is asked to show; with answering false, nothing shows it.
class FakeFileManager : public FileManager {
public:
    void showItems(const QList<QUrl>& items, Failed failed) override
    {
        shown.append(items);
        if (!answering)
            failed();
    }
    QList<QList<QUrl>> shown;
    bool answering = true;
};

class FakeActivation : public AppActivation {
public:
    void bringToFront(const LaunchTokens&) override { ++count; }
    int count = 0;
};

// Read by the state evaluation on its own thread, written on the main one.
class FakeSettings : public SettingsStore {
public:
    std::optional<std::string> string(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override;

private:
    mutable std::mutex lock_;
    std::map<std::string, std::string> values_;
};

// The folder whose subfolders the rig's copy search takes for mounted drives.
std::filesystem::path drivesFolder();
// The copy search over the isolated home and the drives folder.
AppModel::CopySearch isolatedCopySearch();

// A model over fakes, with a bundle folder that holds the stand-in game.
// Each rig starts from empty support, logs and game folders.
class ModelRig {
public:
    // freeSpace: what the Steam download finds free; none: the volume's own.
    explicit ModelRig(FreeSpaceProbe freeSpace = {}, AppModel::CopySearch findCopies = isolatedCopySearch());
    ~ModelRig();
    // Waits until the model has published a refresh.
    bool refreshed();
    // Waits until the model shows a banner message.
    bool waitForMessage();
    // Waits until no background job runs and every result they sent has
    // been taken: after it, whatever an action started has shown.
    bool settle();
    // After the first refresh, lays out a complete collection in the
    // game-files folder and refreshes again.
    bool installGame();

    // Calls every action that needs the model idle, each title's start
    // included, with folder for the dialog and for add(); returns the names
    // of the signals they emitted.
    QStringList tryIdleOnlyActions(const QUrl& folder);

    TempDir bundle;
    std::shared_ptr<FakeFolderDialog> dialog = std::make_shared<FakeFolderDialog>();
    std::shared_ptr<FakeFileManager> fileManager = std::make_shared<FakeFileManager>();
    std::shared_ptr<FakeActivation> activation = std::make_shared<FakeActivation>();
    std::shared_ptr<FakeSettings> settings = std::make_shared<FakeSettings>();
    std::shared_ptr<Background> background = std::make_shared<Background>();
    // The time the model's estimates of the time left read.
    std::function<TimeLeft::Clock::time_point()> clock = [] { return TimeLeft::Clock::now(); };
    std::unique_ptr<AppModel> model;
};

// Records every change signal of the model.
class ChangeRecorder {
public:
    explicit ChangeRecorder(const AppModel& model);
    // The names of the signals emitted so far, in signal order.
    QStringList emitted() const;

private:
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies_;
};

// An empty folder on another volume than the temporary folder, removed
// with its contents when the object goes; tests that need one skip without.
class OtherVolumeFolder {
public:
    OtherVolumeFolder();
    ~OtherVolumeFolder();
    OtherVolumeFolder(const OtherVolumeFolder&) = delete;
    OtherVolumeFolder& operator=(const OtherVolumeFolder&) = delete;
    // None when the machine has no second volume.
    const std::optional<std::filesystem::path>& path() const { return path_; }

private:
    std::optional<std::filesystem::path> path_;
};

// Makes Steam downloads run the stand-in downloader over the depot folder.
void useStandInDownloader(const std::filesystem::path& depot);

}  // namespace korv::test

// A Qt Test main with an application object of the given class, whose
// process never sees the real home folder.
#define KORV_TEST_MAIN_WITH(ApplicationClass, TestClass)                                                               \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        korv::test::TempDir home;                                                                                      \
        korv::test::isolateProcess(home.path());                                                                       \
        ApplicationClass application(argc, argv);                                                                      \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
#define KORV_MODEL_TEST_MAIN(TestClass) KORV_TEST_MAIN_WITH(QGuiApplication, TestClass)
// The same with KORV_HOME naming a fresh folder, for the whole process.
#define KORV_TEST_MAIN_UNDER_HOME(ApplicationClass, TestClass)                                                         \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        korv::test::TempDir home;                                                                                      \
        korv::test::isolateProcess(home.path());                                                                       \
        korv::test::TempDir korvHome;                                                                                  \
        setenv("KORV_HOME", korvHome.path().c_str(), 1);                                                               \
        ApplicationClass application(argc, argv);                                                                      \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
