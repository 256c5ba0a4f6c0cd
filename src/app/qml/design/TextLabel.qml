import QtQuick

// A text a screen shows, which a screen reader reads as static text named by the text it shows (a bare
// `Text` is not in the accessibility tree at all). Draws exactly as `Text` does and sets nothing else:
// the format, font and colour stay the owner's. Symbol glyphs (`SymbolImage`) are not built on it, and
// a text inside an element that is read as one (a ring, a tile) stays a bare `Text` or sets
// `Accessible.ignored`.
//
// Its alignment is the layout's leading edge unless its owner sets another: left, and right in a
// mirrored (right-to-left) window, whatever the direction of the words it shows, so a file's name sits
// beside its control in either language.
Text {
    horizontalAlignment: Text.AlignLeft
    Accessible.role: Accessible.StaticText
    // Marked-up text is read without its tags.
    Accessible.name: textFormat === Text.StyledText || textFormat === Text.RichText
                     ? text.replace(/<[^>]*>/g, "").replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, "\"").replace(/&amp;/g, "&")
                     : text
}
