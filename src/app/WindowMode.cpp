#include "WindowMode.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

#include "Background.h"
#include "DesktopServices.h"
#include "QmlModule.h"
#include "QtSettingsStore.h"
#include "gamedata/Places.h"
#include "model/AppModel.h"

using namespace korv;

namespace {

// How long an import or a move still running at quit is given to end.
constexpr std::chrono::seconds quitGrace{3};

int runScene(int argc, char** argv, std::shared_ptr<Background> background)
{
    Places::useSettings(std::make_shared<QtSettingsStore>());
    // QApplication rather than QGuiApplication: the folder dialog is a widget.
    QApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Korrath Lumivar for Mac"));
    // The scene's one model, made as the scene is built; it outlives the
    // engine that shows it.
    AppModel model(desktopServices(std::move(background)));
    QQmlApplicationEngine engine;
    registerQmlModule(engine);
    engine.setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&model)}});
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &application, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/KorrathLumivar/qml/Main.qml")));
    return application.exec();
}

}  // namespace

int korvRunWindowMode(int argc, char** argv)
{
    auto background = std::make_shared<Background>();
    const int status = runScene(argc, argv, background);
    // Quitting does not cancel an import: it may end within the grace time.
    // Past it the process ends under it, without destroying the statics it
    // still uses; the importer renames only complete files into place.
    background->drain(quitGrace);
    std::fflush(nullptr);
    std::_Exit(status);
}
