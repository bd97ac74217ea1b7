#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace korv {

// The program's name, version and links as the views read them ("AppInfo"
// in QML), taken from AppInfo so that they are defined in one place.
class QmlAppInfo : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppInfo)
    QML_SINGLETON
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QUrl website READ website CONSTANT)
    Q_PROPERTY(QString websiteHost READ websiteHost CONSTANT)
    Q_PROPERTY(QUrl discord READ discord CONSTANT)
    Q_PROPERTY(QUrl kofi READ kofi CONSTANT)

public:
    using QObject::QObject;

    static QString displayName();
    static QString version();
    static QUrl website();
    // The website's host name: the first link's label.
    static QString websiteHost();
    static QUrl discord();
    static QUrl kofi();
};

}  // namespace korv
