// The reference for the window's start-up figures: a minimal Qt Quick
// window made the way window mode makes its own (QApplication, a QML
// module's compiled ApplicationWindow of the same size, the Fusion style).
#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QUrl>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/KorvMinimalWindow/MinimalWindow.qml")));
    return engine.rootObjects().isEmpty() ? 1 : application.exec();
}
