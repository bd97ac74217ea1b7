#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace korv {

// The program's name, version, links, icon and credits as the views read
// them ("AppInfo" in QML), taken from where they are defined.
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
    Q_PROPERTY(QUrl icon READ icon CONSTANT)
    Q_PROPERTY(QString fileManager READ fileManager CONSTANT)

public:
    using QObject::QObject;

    static QString displayName();
    static QString version();
    static QUrl website();
    // The website's host name: the first link's label.
    static QString websiteHost();
    static QUrl discord();
    static QUrl kofi();
    // The application's icon among the resources.
    static QUrl icon();
    // The desktop's file manager as the texts name it ("Finder" on the Mac).
    static QString fileManager();
    // The About panel's credits, built afresh at each call.
    Q_INVOKABLE static QString credits();
};

}  // namespace korv
