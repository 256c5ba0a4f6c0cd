import QtQuick
import Quillmere.Design
import Quillmere.Design as Design

// A system symbol, named as the design names it ("trash", "checkmark.circle.fill"), drawn with its
// glyph from the symbol table. An unknown name draws nothing. In a right-to-left window a symbol that
// points a way ("chevron.right", "arrow.uturn.backward") is drawn mirrored, as the window is; one that
// does not ("trash", "arrow.clockwise") stays as it is.
Text {
    id: symbol
    // The system symbol name.
    property string name
    // The glyph's size in logical pixels, fractions kept.
    property real size: 13

    text: Symbols.glyph(name)
    textFormat: Text.PlainText
    // The leading edge of a frame wider than the glyph, as every text of the design.
    horizontalAlignment: Text.AlignLeft
    font.family: Symbols.fontFamily
    font.pointSize: Math.max(size, 0.01) * Typo.pointsPerPixel
    color: Design.Palette.textPrimary
    transform: Scale {
        origin.x: symbol.width / 2
        xScale: Theme.rightToLeft && Symbols.pointsAWay(symbol.name) ? -1 : 1
    }
}
