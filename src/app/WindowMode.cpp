#include "WindowMode.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

#include "DesktopFileManager.h"
#include "QmlModule.h"
#include "QtFolderDialog.h"
#include "QtSettingsStore.h"
#include "WindowActivation.h"
#include "gamedata/Places.h"
#include "model/AppModel.h"
#include "system/Bundle.h"

using namespace korv;

int korvRunWindowMode(int argc, char** argv)
{
    auto settings = std::make_shared<QtSettingsStore>();
    Places::useSettings(settings);
    // QApplication rather than QGuiApplication: the folder dialog is a widget.
    QApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Korrath Lumivar for Mac"));
    // The scene's one model, made as the scene is built; it outlives the
    // engine that shows it.
    AppModel model({.bundleRoot = Bundle::root(),
                    .folderDialog = std::make_shared<QtFolderDialog>(),
                    .fileManager = std::make_shared<DesktopFileManager>(),
                    .activation = std::make_shared<WindowActivation>(),
                    .settings = std::move(settings)});
    QQmlApplicationEngine engine;
    registerQmlModule(engine);
    engine.setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&model)}});
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &application,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/KorrathLumivar/qml/Main.qml")));
    return application.exec();
}
