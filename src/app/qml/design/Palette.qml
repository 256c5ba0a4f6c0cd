pragma Singleton
import QtQuick
import Quillmere.App

// Text, fill and line colours for the dark brand background: white at reduced opacity, plus the two
// status colours. QtQuick has a type of the same name that wins over this one in unqualified use, so
// reach it through a qualified import: `import Quillmere.Design as Design`, then `Design.Palette`.
// When the desktop asks for high contrast (`MotionSettings.highContrast`, kept for the process by
// `ContrastPreference`, since a singleton of this module cannot import the module) the palette is one of its
// own: every text token reads at least 4.5:1 and every outline 3:1 against the window's backdrop
// (drawn then without the module's glows), a card on it and a highlighted row on the card; the
// fills and status colours stay. Otherwise the values are the Parts' own.
QtObject {
    // The desktop asks for high contrast.
    readonly property bool highContrast: ContrastPreference.highContrast

    readonly property color textPrimary: Qt.rgba(1, 1, 1, highContrast ? 1 : 0.96)
    readonly property color textSecondary: Qt.rgba(1, 1, 1, highContrast ? 0.88 : 0.64)
    readonly property color textTertiary: Qt.rgba(1, 1, 1, highContrast ? 0.78 : 0.42)
    readonly property color fillFaint: Qt.rgba(1, 1, 1, 0.05)
    readonly property color fillSubtle: Qt.rgba(1, 1, 1, 0.08)
    readonly property color fillMuted: Qt.rgba(1, 1, 1, 0.12)
    // The value of fillSubtle, kept as a token of its own: in high contrast an outline at 3:1.
    readonly property color hairline: Qt.rgba(1, 1, 1, highContrast ? 0.45 : 0.08)
    // The value of fillMuted, kept as a token of its own: in high contrast an outline at 3:1.
    readonly property color stroke: Qt.rgba(1, 1, 1, highContrast ? 0.55 : 0.12)
    // sRGB (62, 207, 142), hex 3ECF8E (also the Cleanup module's tint).
    readonly property color success: Qt.rgba(62 / 255, 207 / 255, 142 / 255, 1)
    // The same colour as Theme.warning.
    readonly property color warning: Theme.warning
    // The window's own dark colour, sRGB (11, 13, 26): text on a light tint in high contrast.
    readonly property color ink: Qt.rgba(11 / 255, 13 / 255, 26 / 255, 1)

    // Text or a symbol drawn in `color` on a faint fill of the same colour (a badge): the colour
    // itself, in high contrast halfway to white, opaque.
    function onOwnTint(color) {
        if (!highContrast)
            return color
        return Qt.rgba((color.r + 1) / 2, (color.g + 1) / 2, (color.b + 1) / 2, 1)
    }

    // Text on an opaque `fill` (a primary button in the module's tint): white, in high contrast white
    // or `ink`, whichever reads better on it.
    function textOn(fill) {
        if (!highContrast)
            return Qt.rgba(1, 1, 1, 1)
        const channel = c => c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4)
        const luminance = c => 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
        const fillLuminance = luminance(fill)
        const onWhite = 1.05 / (fillLuminance + 0.05)
        const onInk = (fillLuminance + 0.05) / (luminance(ink) + 0.05)
        return onInk > onWhite ? ink : Qt.rgba(1, 1, 1, 1)
    }
}
