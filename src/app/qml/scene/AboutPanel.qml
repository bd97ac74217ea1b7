import QtQuick
import KorrathLumivar

// The About panel: name, icon, version and credits.
Item {
}
