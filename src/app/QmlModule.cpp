#include "QmlModule.h"

#include <QFontDatabase>
#include <QQmlEngine>
#include <QQuickStyle>

// Generated with the module; calling it keeps the registrations linked in.
void qml_register_types_KorrathLumivar();

namespace korv {

void registerQmlModule(QQmlEngine& engine)
{
    qml_register_types_KorrathLumivar();
    // What the views need of the process, set once before the first engine
    // loads: the desktop's own look (Fusion follows its palette) unless the
    // user asked for another style; and the icon font, added before any text
    // is laid out, since a font added later makes every text item lay itself
    // out again and every font be loaded again.
    static const bool processReady = [] {
        if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
            QQuickStyle::setStyle(QStringLiteral("Fusion"));
        if (QFontDatabase::addApplicationFont(QStringLiteral(":/KorrathLumivar/fonts/Icons.ttf")) < 0)
            qWarning("The icon font could not be added: the window's icons will be missing.");
        return true;
    }();
    Q_UNUSED(processReady);
    // Where the module's qmldir and files sit among the resources.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

}  // namespace korv
