#include "QmlModule.h"

#include <QQmlEngine>

// Generated with the module; calling it keeps the registrations linked in.
void qml_register_types_KorrathLumivar();

namespace korv {

void registerQmlModule(QQmlEngine& engine)
{
    qml_register_types_KorrathLumivar();
    // Where the module's qmldir and files sit among the resources.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

}  // namespace korv
