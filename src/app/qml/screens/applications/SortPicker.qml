import QtQuick
import QtQuick.Layouts
import Quillmere.Design
import Quillmere.Design as Design

// The Name/Size segmented control of the Applications page, at its natural size: "Name" stands for
// false and "Size" for true. Picking a segment emits `picked` with its value; `bySize` shows the
// choice in force, and a screen reader hears it as the checked segment.
Item {
    id: picker

    property bool bySize: false
    readonly property alias nameSegment: nameSegment
    readonly property alias sizeSegment: sizeSegment

    signal picked(bool bySize)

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
        spacing: 0
        SegmentChoice {
            id: nameSegment
            objectName: "sortByName"
            //: Sorts the applications by name.
            text: qsTr("Name")
            chosen: !picker.bySize
            onClicked: picker.picked(false)
        }
        SegmentChoice {
            id: sizeSegment
            objectName: "sortBySize"
            //: Sorts the applications by size.
            text: qsTr("Size")
            chosen: picker.bySize
            onClicked: picker.picked(true)
        }
    }
}
