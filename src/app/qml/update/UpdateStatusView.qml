import QtQuick
import KorrathLumivar.Style
import QtQuick.Layouts
import KorrathLumivar

// Whether a newer release exists: checked once when first shown, then on
// request. One accessibility element that holds its items.
RowLayout {
    id: line

    // Owned by the line; a test may hand it one with its own feed.
    property AppUpdateModel updates: AppUpdateModel {}

    readonly property int status: updates.status
    readonly property bool offersCheck: status === AppUpdateModel.Idle || status === AppUpdateModel.Current
                                        || status === AppUpdateModel.Unavailable
    // What the line says beside its controls: the check running, or how it
    // ended. One label for all, after the controls: none of them shows
    // while a check runs.
    readonly property string outcome: status === AppUpdateModel.Checking ? "Checking for updates…"
                                    : status === AppUpdateModel.Current ? "Up to date"
                                    : status === AppUpdateModel.Unavailable ? "Couldn’t check"
                                    : status === AppUpdateModel.Development ? "Development build" : ""

    spacing: Theme.controlSpacing
    Accessible.role: Accessible.Grouping
    Accessible.name: "Updates"

    // The spinner, the badge and the link are made while they are shown:
    // most starts show only one of them. The spinner and the badge load
    // from their files, so that a start that shows neither does not load
    // them (nor the style's spinner).
    Loader {
        active: line.status === AppUpdateModel.Checking
        visible: active
        source: "CheckingIndicator.qml"
    }
    Loader {
        id: badge
        active: line.status === AppUpdateModel.Available
        visible: active
        source: "UpdateAvailableBadge.qml"
        // An UpdateAvailableBadge: loaded by source, its type is not named here.
        onLoaded: item.openRequested.connect(address => Qt.openUrlExternally(address)) // qmllint disable type
    }
    Binding {
        target: badge.item
        property: "version"
        value: line.updates.availableVersion
    }
    Binding {
        target: badge.item
        property: "address"
        value: line.updates.downloadURL
    }
    // Made while a check may be asked for: a development build never
    // offers one.
    Loader {
        active: line.offersCheck
        visible: active
        // qmllint disable unqualified
        sourceComponent: LinkButton {
            text: "Check for Updates"
            Accessible.role: Accessible.Button
            onClicked: line.updates.check()
        }
        // qmllint enable unqualified
    }
    Label {
        visible: line.outcome !== ""
        text: line.outcome
        font: Theme.callout
        color: Theme.secondary
    }

    // The check of its own, once, when the line is first on screen: just
    // after its window has shown a frame, so that the frame does not wait
    // for the network to be set up.
    Connections {
        target: line.Window.window
        function onFrameSwapped() {
            enabled = false
            firstCheck.start()
        }
    }
    Timer {
        id: firstCheck
        interval: 0
        onTriggered: if (line.status === AppUpdateModel.Idle) line.updates.check()
    }
}
