/*
 * Copies each catalogue title's key and name into a map, building a new list on every read, so QML
 * holds no reference to the catalogue.
 */
#include "app/qml/QmlGameFiles.h"

#include <QVariantMap>

#include "core/gamedata/GameFiles.h"

namespace korv {

QVariantList QmlGameFiles::titles()
{
    QVariantList list;
    for (const Title& title : GameFiles::titles())
        list.append(QVariantMap{{QStringLiteral("key"), QString::fromStdString(title.key)},
                                {QStringLiteral("name"), QString::fromStdString(title.name)}});
    return list;
}

}  // namespace korv
