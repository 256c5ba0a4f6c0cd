import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillmere.Design
import Quillmere.Design as Design

// One junk category on the Cleanup results: a glass card (corner radius 12) with a header row and,
// once expanded, the category's items (ItemRow) separated by dividers inset 44, under a divider inset
// 14. The header, padded 14 and 12 apart: the category checkbox ("square" when nothing is selected,
// "minus.square.fill" when part is, "checkmark.square.fill" when all is; 17), the kind's icon (16,
// accent, in a frame 22 wide), the title (14, medium) with a warning triangle when the scan was
// incomplete, over the selection summary (caption, secondary colour); a flexible space; the size (14,
// semibold; tertiary colour when nothing is selected); and a chevron (11, tertiary colour). Clicking
// the checkbox emits `toggleCategory` (true unless all is selected); clicking anywhere else on the
// header expands or collapses the card. The section holds no selection of its own: the page hands it
// each new category.
Item {
    id: section

    // The category as the Cleanup model publishes it: `id`, `kind`, `title`, `incomplete`, `count`,
    // `selectionState`, `selectionSummary`, `sizeText`, `notes` (what was left out and why) and `items`.
    property var category: ({})
    // The item list is shown; starts collapsed.
    property bool expanded: false

    readonly property string kind: category && category.kind !== undefined ? String(category.kind) : ""
    readonly property var items: category && category.items ? category.items : []
    readonly property string selectionState: category && category.selectionState ? category.selectionState : "none"
    readonly property bool incomplete: category ? category.incomplete === true : false
    readonly property var info: Object.prototype.hasOwnProperty.call(kindInfo, kind) ? kindInfo[kind] : null
    readonly property string checkboxSymbol: selectionState === "all" ? "checkmark.square.fill"
                                           : selectionState === "some" ? "minus.square.fill" : "square"
    readonly property color checkboxColor: selectionState === "none"
                                           ? Theme.withOpacity(Design.Palette.textSecondary, Design.Palette.textSecondary.a * 0.5)
                                           : Theme.accent
    // What the header shows beside the category's title, as a screen reader reads it after the name:
    // the selection, what the scan left out and the size.
    readonly property string spokenFigures: SpokenNote.list([summaryText.text, notesText.visible ? notesText.text : "",
                                                              sizeText.text])
    readonly property string incompleteHelp: qsTr("Couldn't fully scan this \u2014 some items may be missing (a location couldn't be read, or the installed-app list was incomplete).")
    readonly property real cornerRadius: 12
    readonly property alias header: header
    readonly property alias checkbox: checkbox
    readonly property alias iconItem: iconItem
    readonly property alias titleText: titleText
    readonly property alias warningItem: warningItem
    readonly property alias summaryText: summaryText
    readonly property alias sizeText: sizeText
    readonly property alias chevron: chevron
    readonly property alias headerTip: headerTip
    readonly property alias warningTip: warningTip
    // How many item rows are shown (0 while collapsed).
    readonly property int rowCount: rowsRepeater.count

    // The item row at `index` (ItemRow), or null.
    function rowAt(index) {
        const entry = rowsRepeater.itemAt(index)
        return entry !== null ? entry.row : null
    }
    // The divider under the item row at `index`, or null.
    function dividerAt(index) {
        const entry = rowsRepeater.itemAt(index)
        return entry !== null ? entry.divider : null
    }

    // Asks to select (true) or deselect (false) every item of the category.
    signal toggleCategory(bool selected)
    // Asks to flip the selection of the item with this id.
    signal toggleItem(string itemId)

    // The header's symbol and hover help per kind (JunkKindInfo).
    readonly property var kindInfo: JunkKindInfo.kinds

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    GlassCard {
        anchors.fill: parent
        cornerRadius: section.cornerRadius
    }
    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        T.AbstractButton {
            id: header
            Accessible.onPressAction: clicked()
            FocusRing {}
            objectName: "sectionHeader"
            activeFocusOnTab: RowStop.held(header)
            Accessible.name: titleText.text
            // The figures the header shows beside its title.
            Accessible.description: section.spokenFigures
            Layout.fillWidth: true
            hoverEnabled: true
            padding: 14
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            implicitHeight: implicitContentHeight + topPadding + bottomPadding
            onClicked: section.expanded = !section.expanded

            background: Item {}
            contentItem: RowLayout {
                spacing: 12

                SelectionCheck {
                    id: checkbox
                    objectName: "categoryCheckbox"
                    activeFocusOnTab: RowStop.held(checkbox)
                    Layout.alignment: Qt.AlignVCenter
                    hoverEnabled: true
                    selected: section.selectionState === "all"
                    partlySelected: section.selectionState === "some"
                    Accessible.name: titleText.text
                    description: section.spokenFigures
                    contentItem: SymbolImage {
                        name: section.checkboxSymbol
                        size: 17
                        color: section.checkboxColor
                    }
                    onClicked: section.toggleCategory(section.selectionState !== "all")
                }
                SymbolImage {
                    id: iconItem
                    Layout.alignment: Qt.AlignVCenter
                    Layout.preferredWidth: 22
                    horizontalAlignment: Text.AlignHCenter
                    name: section.info ? section.info.icon : ""
                    size: 16
                    color: Theme.accent
                }
                ColumnLayout {
                    Layout.alignment: Qt.AlignVCenter
                    Layout.fillWidth: true
                    spacing: 2

                    RowLayout {
                        spacing: 5
                        TextLabel {
                            id: titleText
                            objectName: "sectionTitle"
                            text: section.category && section.category.title !== undefined ? String(section.category.title) : ""
                            textFormat: Text.PlainText
                            font: Typo.system(14, Font.Medium)
                            color: Design.Palette.textPrimary
                        }
                        SymbolImage {
                            id: warningItem
                            objectName: "sectionWarning"
                            Layout.alignment: Qt.AlignVCenter
                            visible: section.incomplete
                            name: "exclamationmark.triangle"
                            size: 10
                            color: Theme.warning

                            HoverHandler { id: warningHover }
                            HelpTip {
                                id: warningTip
                                text: section.incompleteHelp
                                visible: warningHover.hovered
                            }
                        }
                    }
                    TextLabel {
                        id: summaryText
                        objectName: "sectionSummary"
                        Layout.fillWidth: true
                        text: section.category && section.category.selectionSummary !== undefined ? String(section.category.selectionSummary) : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: Typo.caption
                        color: Design.Palette.textSecondary
                    }
                    // What the scan left out of the category and why, one sentence a line.
                    TextLabel {
                        id: notesText
                        objectName: "sectionNotes"
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: section.category && section.category.notes !== undefined ? section.category.notes.join("\n") : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Typo.caption
                        color: Design.Palette.textSecondary
                    }
                }
                TextLabel {
                    id: sizeText
                    objectName: "sectionSize"
                    Layout.alignment: Qt.AlignVCenter
                    text: section.items.length === 0 ? DisplayText.byteCount(0)
                          : section.category.sizeText !== undefined ? String(section.category.sizeText) : ""
                    textFormat: Text.PlainText
                    font: Typo.system(14, Font.DemiBold)
                    color: section.selectionState === "none" ? Design.Palette.textTertiary : Design.Palette.textPrimary
                }
                SymbolImage {
                    id: chevron
                    Layout.alignment: Qt.AlignVCenter
                    name: section.expanded ? "chevron.up" : "chevron.down"
                    size: 11
                    color: Design.Palette.textTertiary
                }
            }

            HelpTip {
                id: headerTip
                text: DisplayText.junkKindHelp(section.kind)
                visible: header.hovered && !checkbox.hovered && !warningHover.hovered
            }
        }

        // The item list, made while expanded and faded in over 0.18 s.
        Rectangle {
            objectName: "listDivider"
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.preferredHeight: 1
            visible: section.expanded
            color: Design.Palette.hairline
        }
        ColumnLayout {
            id: list
            objectName: "itemList"
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            visible: section.expanded
            spacing: 0
            opacity: section.expanded ? 1 : 0
            Behavior on opacity {
                NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
            }

            Repeater {
                id: rowsRepeater
                // Counted, each row reading its item by place: every selection change hands the section a
                // new list of the same items, which as the model would make every row anew, and the row a
                // keyboard or a screen reader just toggled would go from under it.
                model: section.expanded ? section.items.length : 0

                ColumnLayout {
                    id: entry
                    required property int index
                    readonly property var item: index < section.items.length ? section.items[index] : ({})
                    readonly property alias row: row
                    readonly property alias divider: divider
                    Layout.fillWidth: true
                    spacing: 0

                    ItemRow {
                        id: row
                        objectName: "itemRow"
                        Layout.fillWidth: true
                        item: entry.item
                        onToggle: section.toggleItem(String(entry.item.id))
                    }
                    Rectangle {
                        id: divider
                        objectName: "itemDivider"
                        Layout.fillWidth: true
                        Layout.leftMargin: 44
                        Layout.preferredHeight: 1
                        visible: entry.index < section.items.length - 1
                        color: Design.Palette.hairline
                    }
                }
            }
        }
    }
}
