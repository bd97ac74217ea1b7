// The model's Steam download, without a window: starts it with the tool
// that KORV_DEPOTDOWNLOADER names and, when the attempt has ended, prints
// the sheet's error text and exits. Its peak memory, measured from outside,
// is what the model holds while it reads the tool's output.
// The game files must be placed with KORV_HOME.
//
//   korv_steam_output
#include <cstdio>
#include <memory>

#include <QGuiApplication>
#include <QTimer>

#include "QtSettingsStore.h"
#include "app/DesktopServices.h"
#include "app/model/AppModel.h"
#include "core/gamedata/Places.h"

using namespace korv;

int main(int argc, char** argv)
{
    Places::useSettings(std::make_shared<QtSettingsStore>());
    QGuiApplication application(argc, argv);
    AppModel model(desktopServices(std::make_shared<Background>()));
    QObject::connect(&model, &AppModel::steamRunningChanged, [&] {
        if (model.steamRunning())
            return;
        // The error is set once the attempt is let go of, in the same delivery.
        QTimer::singleShot(0, &model, [&] {
            std::printf("%s\n", qPrintable(model.steamError()));
            application.quit();
        });
    });
    QTimer::singleShot(0, &model, [&] {
        model.startSteam();
        if (!model.steamRunning()) {
            std::printf("not started: %s\n", qPrintable(model.steamError()));
            application.quit();
        }
    });
    return application.exec();
}
