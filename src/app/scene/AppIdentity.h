#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace korv {

// Who the application is: its name, version, icon and id on the desktop,
// and the credits of the About panel.
namespace AppIdentity {

// "Korrath Lumivar for Mac": the window's title and the About panel's name.
QString displayName();
// The release version; "development" when the build names none.
QString version();
// The desktop entry's name without ".desktop", also the session-bus name.
QString desktopId();
// The application's icon among the resources, as a drawing.
QString iconResource();
// The window's icon: the pictures made for each size.
QIcon windowIcon();
// The About panel's credits: three paragraphs of plain text.
QString credits();

}  // namespace AppIdentity

// The same for the views, as the singleton AppIdentity.
class AppIdentityForQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppIdentity)
    QML_SINGLETON
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QUrl icon READ icon CONSTANT)

public:
    QString name() const { return AppIdentity::displayName(); }
    QString version() const { return AppIdentity::version(); }
    QUrl icon() const { return QUrl(QStringLiteral("qrc") + AppIdentity::iconResource()); }
    // Built afresh at each call.
    Q_INVOKABLE QString credits() const { return AppIdentity::credits(); }
};

}  // namespace korv
