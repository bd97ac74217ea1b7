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
    Q_PROPERTY(QString displayName READ displayName CONSTANT FINAL)
    Q_PROPERTY(QString version READ version CONSTANT FINAL)
    Q_PROPERTY(QUrl website READ website CONSTANT FINAL)
    Q_PROPERTY(QString websiteHost READ websiteHost CONSTANT FINAL)
    Q_PROPERTY(QUrl discord READ discord CONSTANT FINAL)
    Q_PROPERTY(QUrl kofi READ kofi CONSTANT FINAL)
    Q_PROPERTY(QUrl icon READ icon CONSTANT FINAL)
    Q_PROPERTY(QString fileManager READ fileManager CONSTANT FINAL)
    Q_PROPERTY(QString credits READ credits CONSTANT FINAL)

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
    // The About panel's credits.
    static QString credits();
};

}  // namespace korv
