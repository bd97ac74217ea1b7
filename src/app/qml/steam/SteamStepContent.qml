import QtQuick
import KorrathLumivar.Style
import QtQuick.Layouts
import KorrathLumivar

// What the Steam sheet shows for one step of the download, top to bottom.
ColumnLayout {
    id: content

    property int step: AppModel.Idle
    // The sign-in code of the scan step; an empty image shows none.
    property var code
    property real progress: 0
    property string file: ""
    // How much of how much and the time left; empty while not known.
    property string detail: ""
    property string error: ""
    property string gameFolder: ""
    property real expectedBytes: 0
    // Lays the scan step out as if its code had come: the sheet measures
    // its height with it.
    property bool reservesCode: false
    readonly property bool codeShown: step === AppModel.Scan && (qrCode.hasImage || reservesCode)

    spacing: Theme.sheetSpacing

    // "%.0f" with a full stop whatever the locale: toFixed ignores it.
    function idleDetails(): string {
        return "About " + (expectedBytes / 1e9).toFixed(0) + " GB is downloaded into " + gameFolder
                + ". Files already there are checked and kept."
    }

    // The percentage truncated toward zero, then the file; a single space
    // while no file is known, so that the line keeps its height.
    function fileLine(): string {
        return file === "" ? " " : Math.trunc(progress * 100) + "%  " + file
    }

    // idle
    Label {
        visible: content.step === AppModel.Idle
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font: Theme.body
        text: "Download your own Korrath Lumivar Collection straight from your Steam account. You sign in by scanning a code with the Steam app on your phone: your password is never typed here."
    }
    Label {
        visible: content.step === AppModel.Idle
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font: Theme.callout
        color: Theme.secondary
        text: content.idleDetails()
        textFormat: Text.PlainText
    }
    Label {
        visible: content.step === AppModel.Idle
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font: Theme.callout
        color: Theme.secondary
        text: "The download uses DepotDownloader, a free open-source tool that is not made or endorsed by Valve. The sign-in is forgotten when the download ends."
    }

    // connecting
    RowLayout {
        visible: content.step === AppModel.Connecting
        spacing: Theme.controlSpacing

        BusyIndicator {
            Layout.preferredWidth: Theme.smallControlSize
            Layout.preferredHeight: Theme.smallControlSize
            running: parent.visible
            Accessible.name: connectingLabel.text
        }
        Label {
            id: connectingLabel
            font: Theme.body
            text: "Connecting to Steam…"
        }
    }

    // scan
    Label {
        visible: content.step === AppModel.Scan
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font: Theme.body
        text: "Open the Steam app on your phone, tap the Steam Guard tab and scan this code, then approve the sign-in."
    }
    // Read out when the code comes: there is one to scan now.
    Item {
        visible: content.codeShown
        implicitWidth: 1
        implicitHeight: 1
        Accessible.role: Accessible.AlertMessage
        Accessible.name: "A sign-in code is ready to scan."
    }
    // Square, and smaller where the window is too short for its size.
    Item {
        visible: content.codeShown
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: Theme.qrCodeSize
        Layout.maximumHeight: Theme.qrCodeSize
        Layout.minimumHeight: Theme.smallestQrCodeSize

        QrCodeView {
            id: qrCode
            objectName: "qrCode"
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height)
            height: width
            Accessible.role: Accessible.Graphic
            Accessible.name: "QR code"
        }
        // Only a code that has come: undefined is no image, and the
        // measuring copy never gets one.
        Binding {
            target: qrCode
            property: "image"
            value: content.code
            when: content.code !== undefined
        }
    }
    Label {
        visible: content.step === AppModel.Scan
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font: Theme.caption
        color: Theme.secondary
        text: "The code changes every so often: scan the one shown."
    }

    // downloading
    Label {
        visible: content.step === AppModel.Downloading
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font: Theme.body
        text: "Signed in. Downloading the game's files…"
    }
    // Indeterminate until the download reports how far it is.
    ProgressLine {
        visible: content.step === AppModel.Downloading
        Layout.fillWidth: true
        indeterminate: content.file === ""
        value: content.progress
        Accessible.name: "Download progress"
    }
    Label {
        objectName: "fileLine"
        visible: content.step === AppModel.Downloading
        Layout.fillWidth: true
        elide: Text.ElideMiddle
        maximumLineCount: 1
        font: Theme.caption
        color: Theme.secondary
        text: content.fileLine()
        textFormat: Text.PlainText
    }
    Label {
        objectName: "downloadDetail"
        visible: content.step === AppModel.Downloading && content.detail !== ""
        Layout.fillWidth: true
        font: Theme.caption
        color: Theme.secondary
        text: content.detail
    }

    // done
    RowLayout {
        visible: content.step === AppModel.Done
        spacing: Theme.controlSpacing

        Icon {
            name: "checkmark.circle.fill"
            color: Theme.green
        }
        Label {
            font: Theme.body
            color: Theme.green
            text: "Download finished."
        }
    }

    // failed, or done with a sign-in that stayed: the text can be selected and copied
    RowLayout {
        visible: content.step === AppModel.Failed || (content.step === AppModel.Done && content.error !== "")
        Layout.fillWidth: true
        spacing: Theme.controlSpacing

        Icon {
            Layout.alignment: Qt.AlignTop
            name: "xmark.octagon.fill"
            color: Theme.red
        }
        TextEdit {
            objectName: "errorText"
            Layout.fillWidth: true
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font: Theme.body
            color: Theme.red
            selectionColor: Theme.accent
            selectedTextColor: Theme.highlightedText
            text: content.error
            textFormat: TextEdit.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
