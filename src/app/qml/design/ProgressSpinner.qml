import QtQuick
import Quillmere.Design
import Quillmere.Design as Design

// A small indeterminate progress indicator, the platform's spinner at its small size: a three-quarter
// ring `size` across (16 unless set), 2 wide with round ends, in the secondary text colour, turning
// once a second for as long as it is visible. Takes no input.
Item {
    id: spinner

    // Width and height, logical pixels.
    property real size: 16
    property color color: Design.Palette.textSecondary
    readonly property real lineWidth: 2
    readonly property bool spinning: turn.running

    implicitWidth: size
    implicitHeight: size

    ArcStroke {
        id: ring
        anchors.fill: parent
        radius: (spinner.size - spinner.lineWidth) / 2
        strokeWidth: spinner.lineWidth
        strokeColor: spinner.color
        capStyle: Qt.RoundCap
        startAngle: -90
        sweepAngle: 270
    }
    RotationAnimator {
        id: turn
        target: ring
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
        running: spinner.visible
    }
}
