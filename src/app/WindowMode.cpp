#include "WindowMode.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

namespace korv {

int runWindowMode(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Korrath Lumivar for Mac"));
    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &application,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/KorrathLumivar/qml/Main.qml")));
    return application.exec();
}

}  // namespace korv
