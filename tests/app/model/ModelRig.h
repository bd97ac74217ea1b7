#pragma once

#include <filesystem>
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
#include "FileManager.h"
#include "FolderDialog.h"
#include "TestSupport.h"
#include "gamedata/SettingsStore.h"
#include "model/AppModel.h"

namespace korv::test {

class FakeFolderDialog : public FolderDialog {
public:
    std::optional<QUrl> choose(const FolderDialogOptions& options) override
    {
        asked.append(options);
        return answer;
    }
    std::optional<QUrl> answer;
    QList<FolderDialogOptions> asked;
};

class FakeFileManager : public FileManager {
public:
    void showItems(const QList<QUrl>& items) override { shown.append(items); }
    QList<QList<QUrl>> shown;
};

class FakeActivation : public AppActivation {
public:
    void bringToFront() override { ++count; }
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

// A model over fakes, with a bundle folder that holds the stand-in game.
// Each rig starts from empty support, logs and game folders.
class ModelRig {
public:
    // freeSpace: what the Steam download finds free; none: the volume's own.
    explicit ModelRig(SteamDownload::FreeSpaceProbe freeSpace = {});
    ~ModelRig();
    // Waits until the model has published a refresh.
    bool refreshed();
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

// Points HOME and the XDG folders below root and removes KORV_HOME, before
// anything reads them.
void isolateProcess(const std::filesystem::path& root);

QUrl folderUrl(const std::filesystem::path& path);

}  // namespace korv::test

// A Qt Test main whose process never sees the real home folder. A
// QApplication, as in the program: QTest's key events expect one when the
// widgets are linked in.
#define KORV_MODEL_TEST_MAIN(TestClass)                       \
    int main(int argc, char** argv)                           \
    {                                                         \
        korv::test::TempDir home;                             \
        korv::test::isolateProcess(home.path());              \
        QApplication application(argc, argv);                 \
        TestClass test;                                       \
        return QTest::qExec(&test, argc, argv);               \
    }
