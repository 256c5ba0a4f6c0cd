import QtQuick
import Quillmere.Design

// A capsule the size of this item (round ends of radius half the height; a square or narrower item
// gives a circle), filled with `fill`. Effects drawn as the capsule's own fill stay inside the capsule
// exactly, with no clipping mask. Lengths are logical pixels.
Item {
    id: part

    // The fill: a LinearFill or a RadialFill in this item's coordinates, or null for none.
    property FillGradient fill: null

    readonly property real radius: Math.min(width, height) / 2

    GradientFill {
        anchors.fill: parent
        capsule: true
        gradient: part.fill
    }
}
