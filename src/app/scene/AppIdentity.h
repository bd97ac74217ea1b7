#pragma once

#include <QIcon>
#include <QString>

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

}  // namespace korv
