import QtQuick
import QtQuick.Templates as T
import Quillmere.Design
import Quillmere.Design as Design

// One segment of a segmented switch (the Files page's tools, the Protection page's tabs, the
// Applications page's sort): its text in calloutMedium, centred, padded 12 left and right and 4 above
// and below, on white 0.16 (radius 5, in high contrast outlined in Palette.stroke) while `chosen`; the
// text primary when chosen, else secondary.
// A screen reader reads it as a radio button, checked while `chosen`, so the choice the eye sees is
// heard. It keeps no choice of its own: a click, Space or a reader's press or toggle only emits
// `clicked`, and the owner changes `chosen`.
T.RadioButton {
    id: segment

    // Whether this is the choice in force.
    property bool chosen: false

    // The owner is the one truth: where a press turned the segment (or its exclusive sibling) and the
    // owner did not follow, the state is put back to the choice.
    checked: chosen
    onCheckedChanged: {
        if (checked !== chosen)
            Qt.callLater(segment.followChoice)
    }
    function followChoice() {
        checked = Qt.binding(() => segment.chosen)
    }
    Accessible.onPressAction: segment.clicked()
    Accessible.onToggleAction: segment.clicked()
    FocusRing {}

    hoverEnabled: true
    padding: 0
    spacing: 0
    indicator: null
    implicitWidth: label.implicitWidth + 24
    implicitHeight: label.implicitHeight + 8

    background: Rectangle {
        radius: 5
        color: segment.chosen ? Qt.rgba(1, 1, 1, 0.16) : "transparent"
        // The fill alone stands out from the track too little for high contrast: there an outline at
        // 3:1 marks the choice.
        border.width: segment.chosen && Design.Palette.highContrast ? 1 : 0
        border.color: Design.Palette.stroke
        antialiasing: true
    }
    contentItem: Text {
        id: label
        text: segment.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: Typo.calloutMedium
        color: segment.chosen ? Design.Palette.textPrimary : Design.Palette.textSecondary
    }
}
