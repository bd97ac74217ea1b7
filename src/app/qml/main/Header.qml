import QtQuick
import KorrathLumivar

// The header: name, subtitle, version, links and the update status.
Item {
}
