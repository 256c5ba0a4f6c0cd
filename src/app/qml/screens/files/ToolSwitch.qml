import QtQuick
import Quillmere.App
import Quillmere.Design
import Quillmere.Design as Design

// The segmented switch of the Files page at its natural size: one segment per tool, in order, labelled
// with its raw value. Picking a segment emits `picked` with that raw value; `tool` shows the choice in
// force, and a screen reader hears it as the checked one of the segments.
Item {
    id: toolSwitch

    property string tool: FilesTool.large

    signal picked(string tool)

    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight + 4

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: Design.Palette.fillFaint
        border.width: 1
        border.color: Design.Palette.hairline
        antialiasing: true
    }
    Row {
        id: row
        anchors.centerIn: parent
        Repeater {
            model: FilesTool.allCases
            SegmentChoice {
                required property string modelData
                objectName: "segment:" + modelData
                chosen: toolSwitch.tool === modelData
                // The stored name is the tool's identity; the segment shows its title.
                text: modelData === "Large & Old" ? /*: A tab's title: the finder of large and long-unused files. */ qsTr("Large & Old") : modelData === "Duplicates" ? /*: A tab's title: the duplicate file finder. */ qsTr("Duplicates") : modelData
                onClicked: toolSwitch.picked(modelData)
            }
        }
    }
}
