#include "QmlModule.h"

#include <QQmlEngine>
#include <QQuickStyle>

// Generated with the module; calling it keeps the registrations linked in.
void qml_register_types_KorrathLumivar();

namespace korv {

void registerQmlModule(QQmlEngine& engine)
{
    qml_register_types_KorrathLumivar();
    // The desktop's own look (Fusion follows its palette), unless the user
    // asked for another style.
    // The style is the process's: chosen once, before the first engine loads.
    static const bool styleChosen = [] {
        if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
            QQuickStyle::setStyle(QStringLiteral("Fusion"));
        return true;
    }();
    Q_UNUSED(styleChosen);
    // Where the module's qmldir and files sit among the resources.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

}  // namespace korv
