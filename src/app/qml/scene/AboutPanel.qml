import QtQuick
import KorrathLumivar.Style
import KorrathLumivar

// The About panel: the application's icon, name and version, and the
// credits, selectable, in a modal panel of fixed size.
Window {
    id: panel

    objectName: "aboutPanel"

    title: "About " + AppInfo.displayName
    flags: Qt.Dialog
    modality: Qt.ApplicationModal
    color: Theme.background
    width: Theme.aboutWidth
    // Summed from the pieces' own sizes, which follow the text at once: a
    // window manager keeps a fixed-size panel at the size it first showed
    // with, and a layout would only size itself once on screen.
    height: 2 * Theme.aboutMargin + icon.height + name.height + version.height + creditsText.height
            + close.height + 4 * content.spacing
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height

    Column {
        id: content
        x: Theme.aboutMargin
        y: Theme.aboutMargin
        width: panel.width - 2 * Theme.aboutMargin
        spacing: Theme.itemSpacing

        Image {
            id: icon
            anchors.horizontalCenter: parent.horizontalCenter
            width: Theme.aboutIconSize
            height: Theme.aboutIconSize
            source: AppInfo.icon
            sourceSize.width: Theme.aboutIconSize
            sourceSize.height: Theme.aboutIconSize
            Accessible.ignored: true
        }
        // A Text, not a Label: this Qt makes every Label's role static text.
        Text {
            id: name
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppInfo.displayName
            font: Theme.title2
            color: Theme.primary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Label {
            id: version
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Version " + AppInfo.version
            font: Theme.callout
            color: Theme.secondary
        }
        TextEdit {
            id: creditsText
            width: parent.width
            topPadding: Theme.itemSpacing
            text: AppInfo.credits
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            horizontalAlignment: TextEdit.AlignHCenter
            readOnly: true
            selectByMouse: true
            font: Theme.credits
            color: Theme.label
            selectionColor: Theme.accent
            selectedTextColor: Theme.palette.highlightedText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        // The keyboard starts here: Return or Escape closes the panel.
        Button {
            id: close
            anchors.right: parent.right
            text: "Close"
            focus: true
            onClicked: panel.close()
        }
    }
    onVisibleChanged: if (visible) close.forceActiveFocus(Qt.TabFocusReason)

    Shortcut {
        sequence: StandardKey.Cancel // qmllint disable unqualified
        onActivated: panel.close()
    }
}
