pragma Singleton
import QtQuick

// The one place for sizes, colours and spacings; pieces never hard-code one.
QtObject {
    id: theme

    readonly property SystemPalette palette: SystemPalette { colorGroup: SystemPalette.Active }
    // Dark when the window's text is lighter than its background.
    readonly property bool dark: palette.windowText.hslLightness > palette.window.hslLightness

    // Font roles, relative to the system font (13-point body on the Mac).
    // A FontMetrics starts from the application's font: the system's.
    readonly property FontMetrics systemFont: FontMetrics {}
    readonly property real bodySize: systemFont.font.pointSize > 0 ? systemFont.font.pointSize : 10
    readonly property font largeTitle: Qt.font({ pointSize: bodySize * 26 / 13, weight: Font.Bold })
    readonly property font title2: Qt.font({ pointSize: bodySize * 17 / 13, weight: Font.Bold })
    readonly property font headline: Qt.font({ pointSize: bodySize, weight: Font.DemiBold })
    readonly property font body: Qt.font({ pointSize: bodySize })
    readonly property font callout: Qt.font({ pointSize: bodySize * 12 / 13 })
    readonly property font calloutSemibold: Qt.font({ pointSize: bodySize * 12 / 13, weight: Font.DemiBold })
    readonly property font caption: Qt.font({ pointSize: bodySize * 10 / 13 })
    // The About panel's credits: 11 points on the Mac's scale.
    readonly property font credits: fontOfSize(bodySize * 11 / 13)

    // Qt.font() keeps whole points only; a size set afterwards keeps its
    // fraction.
    function fontOfSize(pointSize) {
        const font = Qt.font({ weight: Font.Normal })
        font.pointSize = pointSize
        return font
    }

    // Colour roles from the platform's palette.
    readonly property color primary: palette.windowText
    readonly property color secondary: Qt.tint(palette.window, Qt.alpha(palette.windowText, 0.72))
    readonly property color quaternaryFill: Qt.alpha(palette.windowText, 0.08)
    readonly property color accent: palette.highlight
    readonly property color label: palette.windowText
    readonly property color background: palette.window

    // Named colours, a darker shade on light backgrounds and a lighter one
    // on dark, so that text in them stays legible on both.
    readonly property color green: dark ? "#5fd47a" : "#1d7a35"
    readonly property color orange: dark ? "#ffb340" : "#a35200"
    readonly property color red: dark ? "#ff7a70" : "#c0261c"
    readonly property color blue: dark ? "#6cb4ff" : "#0a5cc2"
    // The update badge's amber: sRGB 0.96, 0.73, 0.34.
    readonly property color amber: Qt.rgba(0.96, 0.73, 0.34, 1)

    // Spacings and radii.
    readonly property int windowMargin: 24
    readonly property int sectionSpacing: 16
    readonly property int cardPadding: 16
    readonly property int cardSpacing: 12
    readonly property int cardRadius: 12
    readonly property int bannerPadding: 12
    readonly property int bannerRadius: 10
    readonly property int aboutWidth: 380
    readonly property int aboutMargin: 20
    readonly property int aboutSpacing: 8
    readonly property int aboutIconSize: 64
    // Between a menu item's title and its shortcut.
    readonly property int menuShortcutSpacing: 24
}
