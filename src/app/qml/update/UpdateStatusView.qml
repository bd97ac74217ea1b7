import QtQuick
import KorrathLumivar

// Whether a newer release exists, checked once when first shown.
Item {
}
