#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace korv {

// The catalogue's titles as the views list them ("GameFiles" in QML): each
// an object with its key and name, in catalogue order.
class QmlGameFiles : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(GameFiles)
    QML_SINGLETON
    Q_PROPERTY(QVariantList titles READ titles CONSTANT)

public:
    using QObject::QObject;

    static QVariantList titles();
};

}  // namespace korv
