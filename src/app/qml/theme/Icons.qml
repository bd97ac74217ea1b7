pragma Singleton
import QtQuick

// The icon names the window uses, each mapped once to the closest glyph of
// the Material Design icon font that the build puts into the bundle. The
// font has no outlined hammer in a circle, nor a dashed circle: the wrench
// in a circle and the empty ring stand for them. Its circled down arrow is
// only drawn outlined, so the filled download glyph stands for the filled one.
QtObject {
    // The bundled font's own family (the build names it from here), added
    // to the application's fonts before the views are made
    // (addQmlModuleFonts).
    readonly property string family: "Korrath Lumivar Icons"

    readonly property var glyphs: ({
        "checkmark.circle.fill": "\ue86c",             // check_circle
        "hammer.circle": "\uef48",                     // build_circle
        "circle.dashed": "\ue836",                     // radio_button_unchecked
        "xmark.octagon.fill": "\ue99a",                // dangerous
        "info.circle.fill": "\ue88e",                  // info
        "xmark.circle": "\ue888",                      // highlight_off
        "exclamationmark.circle": "\ue001",            // error_outline
        "bubble.left.and.bubble.right.fill": "\ue0bf", // forum
        "heart.fill": "\ue87d",                        // favorite
        "arrow.down.circle.fill": "\uf000",            // download_for_offline
        "folder": "\ue2c7",                            // folder
        "chevron.down": "\ue5cf"                       // expand_more
    })

    function glyph(name: string): string {
        return glyphs[name] || ""
    }
}
