pragma Singleton
import QtQuick

// The one place for sizes, colours and spacings; pieces never hard-code one.
// Colours follow the palette the desktop gives the application (and any
// palette set on it later), light or dark.
QtObject {
    id: theme

    readonly property SystemPalette palette: SystemPalette { colorGroup: SystemPalette.Active }
    readonly property SystemPalette disabledPalette: SystemPalette { colorGroup: SystemPalette.Disabled }
    // Dark when the window's text is lighter than its background.
    readonly property bool dark: palette.windowText.hslLightness > palette.window.hslLightness

    // Font roles, relative to the system font (13-point body on the Mac).
    // A FontMetrics starts from the application's font: the system's.
    readonly property FontMetrics systemFont: FontMetrics {}
    readonly property real bodySize: systemFont.font.pointSize > 0 ? systemFont.font.pointSize : 10
    readonly property real titleSize: bodySize * 22 / 13
    readonly property font largeTitle: Qt.font({ pointSize: bodySize * 26 / 13, weight: Font.Bold })
    readonly property font title2: Qt.font({ pointSize: bodySize * 17 / 13, weight: Font.Bold })
    readonly property font headline: Qt.font({ pointSize: bodySize, weight: Font.DemiBold })
    readonly property font body: Qt.font({ pointSize: bodySize })
    readonly property font callout: Qt.font({ pointSize: bodySize * 12 / 13 })
    readonly property font calloutSemibold: Qt.font({ pointSize: bodySize * 12 / 13, weight: Font.DemiBold })
    // The smallest text: no smaller than about 0.85 of the body, to stay
    // legible (the Mac's caption, 10 on 13, is too small here).
    readonly property font caption: fontOfSize(bodySize * 11 / 13)
    // Icons beside text are drawn a little larger than the text, as on the Mac.
    readonly property real iconScale: 1.2
    // The About panel's credits: 11 points on the Mac's scale.
    readonly property font credits: fontOfSize(bodySize * 11 / 13)

    // Qt.font() keeps whole points only; a size set afterwards keeps its
    // fraction.
    function fontOfSize(pointSize: real): font {
        const font = Qt.font({ weight: Font.Normal })
        font.pointSize = pointSize
        return font
    }

    // Colour roles from the palette.
    readonly property color primary: palette.windowText
    readonly property color secondary: Qt.tint(palette.window, Qt.alpha(palette.windowText, 0.72))
    readonly property color separator: Qt.alpha(palette.windowText, 0.18)
    readonly property color quaternaryFill: Qt.alpha(palette.windowText, 0.08)
    readonly property color highlightedText: palette.highlightedText
    readonly property color label: palette.windowText
    readonly property color background: palette.window
    // Links in the accent colour, as on the Mac.
    readonly property color link: legibleOn(palette.highlight, palette.window, textContrast)
    // The accent-filled button: the palette's highlight, deepened where its
    // own text would not stand out against it.
    readonly property color accentText: palette.highlightedText
    readonly property color accent: legibleOn(palette.highlight, palette.highlightedText, textContrast)
    readonly property color accentPressed: Qt.darker(accent, 1.15)
    readonly property color disabledFill: Qt.tint(cardBackground, Qt.alpha(palette.windowText, 0.08))
    readonly property color focusRing: palette.highlight

    // Named colours, a darker shade on light backgrounds and a lighter one
    // on dark, so that text in them stays legible on both.
    readonly property color green: dark ? "#5fd47a" : "#1a6e30"
    readonly property color orange: dark ? "#ffb340" : "#9a4d00"
    readonly property color red: dark ? "#ff7a70" : "#b3231a"
    readonly property color blue: dark ? "#6cb4ff" : "#0a55b3"
    // The update badge's amber: sRGB 0.96, 0.73, 0.34, for its glow, fill
    // and border. Its text and icon use it as it is on dark backgrounds; on
    // light ones that amber is too pale to read, so they take a deep amber.
    readonly property color amber: Qt.rgba(0.96, 0.73, 0.34, 1)
    readonly property color amberText: dark ? amber : "#7a4f00"

    // The opaque backgrounds text is drawn on.
    readonly property color cardBackground: Qt.tint(background, Qt.alpha(quaternaryFill, quaternaryFill.a * 0.5))
    readonly property color errorBackground: Qt.tint(background, Qt.alpha(red, 0.1))
    readonly property color infoBackground: Qt.tint(background, Qt.alpha(blue, 0.1))
    readonly property color badgeBackground: Qt.tint(background, Qt.alpha(amber, 0.12))

    // Lengths follow the body text, so that the window at a larger desktop
    // font looks as it does at the usual one, only larger. Each is given in
    // pixels beside the usual 9-point body text, whose line is 14 pixels
    // high, and grows with the line of the body text the desktop gives.
    readonly property real unit: Math.max(1, Math.round(systemFont.height)) / 14
    function length(pixels: real): real {
        return Math.round(pixels * unit)
    }

    // The window: the size it asks for, the least it can be (both within
    // the screen, below), and the widest its content grows when the window
    // is wider, so that a row's title and its button stay together.
    readonly property int idealWindowWidth: length(620)
    readonly property int idealWindowHeight: length(640)
    readonly property int minimumWindowWidth: length(560)
    readonly property int minimumWindowHeight: length(580)
    readonly property int maximumContentWidth: length(680)
    // The share of the screen's free area that the window itself may take
    // (its frame takes the rest): on a small or scaled screen the content
    // scrolls and the footer stays in reach.
    readonly property real windowWidthShare: 0.95
    readonly property real windowHeightShare: 0.9
    // A width (height) the window wants, kept within its share of the
    // screen's free width (height), available, when that is known.
    function windowWidth(wanted: int, available: int): int {
        return withinShare(wanted, available, windowWidthShare)
    }
    function windowHeight(wanted: int, available: int): int {
        return withinShare(wanted, available, windowHeightShare)
    }
    function withinShare(wanted: int, available: int, share: real): int {
        return available > 0 ? Math.min(wanted, Math.floor(available * share)) : wanted
    }

    // Spacings, insets and radii.
    readonly property int windowMargin: length(24)
    readonly property int sectionSpacing: length(16)
    readonly property int headerSpacing: length(4)
    readonly property int linkSpacing: length(16)
    readonly property int cardPadding: length(16)
    readonly property int cardSpacing: length(12)
    readonly property int cardRadius: length(12)
    readonly property int rowSpacing: length(16)
    readonly property int rowTextSpacing: length(2)
    readonly property int labelSpacing: length(6)
    readonly property int bannerPadding: length(12)
    readonly property int bannerRadius: length(10)
    // Between controls side by side in a row, as the platform spaces them.
    readonly property int controlSpacing: length(8)
    // Between the items stacked in one group.
    readonly property int itemSpacing: length(8)
    readonly property int smallControlSize: length(16)

    // The Steam sheet: fixed width, its height follows the step.
    readonly property int sheetWidth: length(460)
    readonly property int sheetPadding: length(24)
    readonly property int sheetSpacing: length(14)
    readonly property int sheetRadius: length(10)
    readonly property int qrCodeSize: length(240)
    // Still easy to scan from the screen.
    readonly property int smallestQrCodeSize: length(120)

    // How long the pointer rests on a control before its tooltip shows, as
    // the desktop's own widgets wait.
    readonly property int toolTipDelay: 700
    readonly property int playLabelWidth: length(90)
    readonly property int buttonRadius: length(6)
    readonly property int largeButtonHorizontalPadding: length(14)
    readonly property int largeButtonVerticalPadding: length(7)
    // A button of the usual size, as tall as the style draws its own beside
    // it (whose padding and least size stay as they are at any font), with
    // room on either side of its text on the fill.
    readonly property int buttonPadding: 4
    readonly property int buttonHorizontalPadding: length(12)
    readonly property int buttonMinimumWidth: 80
    readonly property int buttonMinimumHeight: 24
    readonly property int badgeHorizontalPadding: length(10)
    readonly property int badgeVerticalPadding: length(5)
    readonly property int miniIndicatorSize: Math.round(bodySize * 1.3)
    // The focus ring: outside the control, with a gap, so that it never
    // reads as the control's own border or fill.
    readonly property int focusRingWidth: 2
    readonly property int focusRingGap: 1

    // The update badge's glow: strong and weak, and how long one way takes.
    readonly property real strongGlowOpacity: 0.65
    readonly property real strongGlowRadius: length(8)
    readonly property real weakGlowOpacity: 0.2
    readonly property real weakGlowRadius: length(3)
    readonly property int glowPulseDuration: 1500

    // WCAG's relative luminance and contrast ratio.
    function luminance(colour: color): real {
        return 0.2126 * linearChannel(colour.r) + 0.7152 * linearChannel(colour.g)
            + 0.0722 * linearChannel(colour.b)
    }
    function linearChannel(value: real): real {
        return value <= 0.03928 ? value / 12.92 : Math.pow((value + 0.055) / 1.055, 2.4)
    }
    function contrast(a: color, b: color): real {
        const la = luminance(a), lb = luminance(b)
        return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
    }
    // The least contrast of text against its background (WCAG AA).
    readonly property real textContrast: 4.5
    // colour, darkened (or lightened, against a dark partner) step by step
    // until it reaches ratio against partner.
    function legibleOn(colour: color, partner: color, ratio: real): color {
        let result = Qt.color(colour)
        const lighten = luminance(partner) < 0.18
        for (let step = 0; step < 20 && contrast(result, partner) < ratio; ++step)
            result = lighten ? Qt.lighter(result, 1.08) : Qt.darker(result, 1.08)
        return result
    }

    // The controls' palette: each role from the desktop's palette, active
    // and inactive from the active group, disabled from the disabled one.
    // Every window takes it as it is first shown, and again as it changes
    // (scene/WindowPalette.cpp), so that the controls, the menus and the
    // panels over the window follow the desktop whatever the style's own
    // palette is.
    readonly property Palette controlPalette: Palette {}
    // Each control palette role with the system palette role it takes.
    readonly property var paletteRoles: ({
        alternateBase: "alternateBase", base: "base", button: "button", buttonText: "buttonText",
        dark: "dark", highlight: "highlight", highlightedText: "highlightedText", light: "light",
        mid: "mid", midlight: "midlight", placeholderText: "placeholderText", shadow: "shadow",
        text: "text", window: "window", windowText: "windowText",
        toolTipBase: "base", toolTipText: "text", link: "highlight", linkVisited: "highlight"
    })
    // The roles are set as values, now and whenever the desktop's palette
    // changes: at start, cheaper than a binding for each role.
    function applyControlPalette(): void {
        for (const [role, source] of Object.entries(paletteRoles)) {
            controlPalette.active[role] = palette[source]
            controlPalette.inactive[role] = palette[source]
            controlPalette.disabled[role] = disabledPalette[source]
        }
    }
    Component.onCompleted: {
        applyControlPalette()
        palette.paletteChanged.connect(applyControlPalette)
        disabledPalette.paletteChanged.connect(applyControlPalette)
    }

    // The sources section and its drop zone.
    readonly property int dividerPadding: length(4)
    readonly property int dropZoneHeight: length(120)
    readonly property int dropZoneRadius: length(12)
    readonly property int dropZoneBorderWidth: length(2)
    readonly property int dropZoneDash: length(6)
    // The border stands out from the window as a control's outline must
    // (3:1): the secondary colour at half strength, deepened where it falls
    // short; while a drag hovers, the accent as it reads on the window.
    readonly property color dropZoneIdleBorder: legibleOn(Qt.tint(background, Qt.alpha(secondary, 0.5)), background, 3)
    readonly property color dropZoneTargetedBorder: link
    readonly property int dropZoneBusyPadding: length(24)
    readonly property int dropZoneIdleSpacing: length(6)
    readonly property int dropZoneIdlePadding: length(14)
    readonly property int smallSpinner: length(20)
    readonly property int progressRadius: length(2)
    readonly property int dialogWidth: length(380)
    readonly property int dialogPadding: length(20)
    readonly property int dialogSpacing: length(12)

    // Panels over the window (the Steam sheet, the confirmation): the
    // window behind dimmed, the panel raised above it on a surface of its
    // own (lighter than the window in the dark, as raised surfaces are),
    // with a soft shadow below.
    readonly property color dimming: Qt.rgba(0, 0, 0, dark ? 0.5 : 0.32)
    readonly property color raisedBackground: Qt.tint(background, Qt.rgba(1, 1, 1, dark ? 0.05 : 0.6))
    readonly property int shadowSize: length(14)
    readonly property int shadowOffset: length(4)
    readonly property real shadowOpacity: dark ? 0.5 : 0.22

    readonly property int aboutWidth: length(380)
    readonly property int aboutMargin: length(20)
    readonly property int aboutIconSize: length(64)
    // Between a menu item's title and its shortcut.
    readonly property int menuShortcutSpacing: length(24)
}
