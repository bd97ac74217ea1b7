// The Steam sheet's steps, for the screenshot rig.
#include "Scenes.h"
#include "StandInDownloader.h"

using namespace korv;
using namespace korv::test;

namespace {

using Step = AppModel::SteamStep;

StandInDownloader& downloader()
{
    static StandInDownloader standIn;
    return standIn;
}

bool reaches(const AppModel& model, Step step)
{
    return QTest::qWaitFor([&] { return model.steamStep() == step; }, 20000);
}

// Opens the sheet and starts a download with the stand-in in mode.
bool start(WindowRig& rig, const char* mode)
{
    downloader().setMode(mode);
    if (!rig.refreshed())
        return false;
    rig.model->openSteam();
    rig.model->startSteam();
    return true;
}

}  // namespace

KORV_SCENE("steam-idle", [](WindowRig& rig) {
    if (!rig.refreshed())
        return false;
    rig.model->openSteam();
    return true;
});

KORV_SCENE("steam-scan", [](WindowRig& rig) { return start(rig, "stepwise") && reaches(*rig.model, Step::Scan); });

// Past both codes to the first file, with the stand-in waiting there.
KORV_SCENE("steam-downloading", [](WindowRig& rig) {
    if (!start(rig, "stepwise") || !reaches(*rig.model, Step::Scan))
        return false;
    QSignalSpy codes(rig.model.get(), &AppModel::steamQRChanged);
    if (!downloader().goOn() || !codes.wait(20000) || !downloader().goOn())
        return false;
    return QTest::qWaitFor([&] { return !rig.model->steamFile().isEmpty(); }, 20000);
});

KORV_SCENE("steam-failed", [](WindowRig& rig) { return start(rig, "notowned") && reaches(*rig.model, Step::Failed); });
