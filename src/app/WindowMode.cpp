#include "WindowMode.h"

#include <QApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

#include "DesktopFileManager.h"
#include "DesktopNotifications.h"
#include "LauncherProgress.h"
#include "QmlModule.h"
#include "QtFolderDialog.h"
#include "QtSettingsStore.h"
#include "SingleInstance.h"
#include "WindowActivation.h"
#include "gamedata/Places.h"
#include "model/AppModel.h"
#include "scene/AppIdentity.h"
#include "scene/LongWorkReporter.h"
#include "system/Bundle.h"

using namespace korv;

namespace {

// Names the application as the desktop knows it: the title, the icon, the
// desktop entry (the window's app id), and the X11 window class that the
// desktop entry's StartupWMClass names.
void nameTheApplication()
{
    QGuiApplication::setApplicationName(AppIdentity::displayName());
    QGuiApplication::setApplicationDisplayName(AppIdentity::displayName());
    QGuiApplication::setDesktopFileName(AppIdentity::desktopId());
    QGuiApplication::setWindowIcon(QIcon(AppIdentity::iconResource()));
}

}  // namespace

int korvRunWindowMode(int argc, char** argv)
{
    auto settings = std::make_shared<QtSettingsStore>();
    Places::useSettings(settings);
    // QApplication rather than QGuiApplication: the folder dialog is a widget.
    QApplication application(argc, argv);
    nameTheApplication();
    // A second start brings the first one's window to the front and leaves.
    SingleInstance instance(AppIdentity::desktopId());
    if (!instance.claim())
        return 0;
    auto activation = std::make_shared<WindowActivation>();
    QObject::connect(&instance, &SingleInstance::activationRequested, [activation] { activation->bringToFront(); });
    // The scene's one model, made as the scene is built; it outlives the
    // engine that shows it.
    AppModel model({.bundleRoot = Bundle::root(),
                    .folderDialog = std::make_shared<QtFolderDialog>(),
                    .fileManager = std::make_shared<DesktopFileManager>(),
                    .activation = activation,
                    .settings = std::move(settings)});
    QQmlApplicationEngine engine;
    registerQmlModule(engine);
    engine.setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&model)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/KorrathLumivar/qml/Main.qml")));
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return 1;
    LauncherProgress launcher(AppIdentity::desktopId());
    DesktopNotifications notifications(AppIdentity::displayName(), AppIdentity::desktopId(),
                                       [activation] { activation->bringToFront(); });
    LongWorkReporter reporter(model, *window, launcher, notifications);
    return application.exec();
}
