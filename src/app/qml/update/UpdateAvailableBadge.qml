import QtQuick
import KorrathLumivar

// The glowing link to a newer release.
Item {
}
