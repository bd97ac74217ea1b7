#include "WindowMode.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

#include "DesktopServices.h"
#include "QmlModule.h"
#include "QtSettingsStore.h"
#include "gamedata/Places.h"
#include "model/AppModel.h"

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
    AppModel model(desktopServices(std::move(settings)));
    QQmlApplicationEngine engine;
    registerQmlModule(engine);
    engine.setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&model)}});
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &application,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/KorrathLumivar/qml/Main.qml")));
    return application.exec();
}
