import QtQuick
import QtQuick.Layouts
import Quillmere.Design
import Quillmere.Design as Design

// One group of identical files on the Duplicates screen, on the faint fill (corner radius 12): a header
// of the "doc.on.doc" symbol (14, accent), the number of files (linked copies included), " copies · ",
// the first file's size and " each", a flexible space and the group's reclaimable bytes; a divider
// indented 12; then one selectable row per file, in order, whose subtitle is the file's folder. A
// row's toggle emits `toggled` with the file's id. It holds no state.
Item {
    id: card

    // One row of DuplicateGroupListModel, by its role names: how many files the group holds, the first
    // file's size text, the reclaimable bytes' text and the files as maps (fileId, name, folder,
    // sizeText, isSelected, linked).
    required property int fileCount
    required property string copySize
    required property string wastedText
    required property var files

    //: A group of identical files: how many copies, then %1, the size of one copy, as "1.5 MB".
    readonly property string headerText: qsTr("%n copies \u00b7 %1 each", "", fileCount).arg(copySize)
    readonly property alias headerLabel: headerLabel
    readonly property alias wastedLabel: wastedLabel

    // The user toggled the file `fileId` (its UUID text).
    signal toggled(string fileId)

    implicitHeight: column.implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Design.Palette.fillFaint
        antialiasing: true
    }
    Column {
        id: column
        width: parent.width

        Item {
            width: parent.width
            implicitHeight: header.implicitHeight + 20
            height: implicitHeight
            RowLayout {
                id: header
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.topMargin: 10
                anchors.bottomMargin: 10
                spacing: 8
                SymbolImage {
                    Layout.alignment: Qt.AlignVCenter
                    name: "doc.on.doc"
                    size: 14
                    color: Theme.accent
                }
                TextLabel {
                    id: headerLabel
                    objectName: "groupHeader"
                    Layout.fillWidth: true
                    text: card.headerText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Typo.bodyMedium
                    color: Design.Palette.textPrimary
                }
                TextLabel {
                    id: wastedLabel
                    objectName: "groupWasted"
                    //: %1 is the space removing the extra copies frees, as "3 MB".
                    text: qsTr("%1 reclaimable").arg(card.wastedText)
                    textFormat: Text.PlainText
                    font: Typo.callout
                    color: Design.Palette.textSecondary
                }
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.right: parent.right
            height: 1
            color: Design.Palette.hairline
        }
        Repeater {
            // Counted, each row reading its file by place: a toggle hands the card a new list of the same
            // files, which as the model would make every row anew under the keyboard or screen reader.
            model: card.files.length
            SelectableFileRow {
                required property int index
                readonly property var file: index < card.files.length ? card.files[index] : ({})
                objectName: "fileRow"
                width: column.width
                name: file.name
                subtitle: file.folder
                size: file.sizeText
                isSelected: file.isSelected
                linked: file.linked
                onToggled: card.toggled(file.fileId)
            }
        }
    }
}
