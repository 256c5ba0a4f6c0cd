import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Quillmere.Design
import Quillmere.Design as Design

// Quillmere's own folder chooser, a dialog window over the main one, shown where the desktop lends no
// chooser of its own. `chooser` (a FolderChooserDialog) holds what it shows and answers. It is worked by
// keys alone: the list of subfolders has the focus on opening, the arrow keys (and Home, End, Page Up,
// Page Down) choose a row, Return enters the row chosen (or, with none, presses "Scan"), Backspace or
// Alt+Up go up a level, Ctrl+L goes to the path field, where Return shows the folder typed and keeps
// the focus, so the next Tab reaches "Scan" (and Down goes on into the list); Escape cancels. Tab walks list → Up → path → Scan →
// Cancel. Every control is named, and a screen reader's press works every button and chooses a row.
Window {
    id: window

    required property QtObject chooser

    readonly property alias list: list
    readonly property alias pathField: pathField
    readonly property alias upButton: upButton
    readonly property alias acceptButton: acceptButton
    readonly property alias cancelButton: cancelButton

    title: chooser.title
    flags: Qt.Dialog
    modality: Qt.WindowModal
    width: 560
    height: 440
    minimumWidth: 380
    minimumHeight: 300
    // The window's own dark ground, on which the design system's light texts read.
    color: Qt.rgba(30 / 255, 31 / 255, 36 / 255, 1)
    // Mirrored in a right-to-left language, as the main window is.
    LayoutMirroring.enabled: Theme.rightToLeft
    LayoutMirroring.childrenInherit: true

    // Closing the window by the desktop's own means cancels.
    onClosing: chooser.cancel()

    function chooseBy(step) {
        const count = list.count
        if (count === 0)
            return
        const from = chooser.chosenRow
        // With no row chosen, a step down counts from before the first row, a step up stays on it.
        let to = from >= 0 ? from + step : (step > 0 ? step - 1 : 0)
        to = Math.max(0, Math.min(count - 1, to))
        chooser.chooseRow(to)
    }

    Shortcut {
        sequences: [StandardKey.Cancel]
        context: Qt.WindowShortcut
        onActivated: window.chooser.cancel()
    }
    Shortcut {
        sequence: "Alt+Up"
        context: Qt.WindowShortcut
        onActivated: window.chooser.goUp()
    }
    Shortcut {
        sequence: "Ctrl+L"
        context: Qt.WindowShortcut
        onActivated: {
            pathField.forceActiveFocus(Qt.ShortcutFocusReason)
            pathField.selectAll()
        }
    }

    Connections {
        target: window.chooser
        function onShownFolderChanged() {
            pathField.text = window.chooser.shownFolder
        }
        function onChosenRowChanged() {
            list.followChoice()
            if (window.chooser.chosenRow >= 0)
                list.positionViewAtIndex(window.chooser.chosenRow, ListView.Contain)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        TextLabel {
            objectName: "chooserTitle"
            Layout.fillWidth: true
            text: window.chooser.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Typo.cardTitleLarge
            color: Design.Palette.textPrimary
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            QuillmereButtonStyle {
                id: upButton
                objectName: "upButton"
                kind: QuillmereButtonStyle.Secondary
                //: The folder chooser's button that shows the folder holding the one shown.
                text: qsTr("Up")
                Accessible.description: qsTr("Show the folder that holds this one")
                enabled: window.chooser.canGoUp
                // A click leaves the focus where it was (on the list, whose keys then work the folder
                // shown); Tab reaches it.
                focusPolicy: Qt.TabFocus
                KeyNavigation.tab: pathField
                KeyNavigation.backtab: list
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: window.chooser.goUp()
            }
            Item {
                Layout.fillWidth: true
                implicitHeight: pathField.implicitHeight + 16

                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: Design.Palette.fillSubtle
                    antialiasing: true
                }
                TextInput {
                    id: pathField
                    objectName: "pathField"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    text: window.chooser.shownFolder
                    font: Typo.body
                    color: Design.Palette.textPrimary
                    selectionColor: Theme.withOpacity(Theme.accent, 0.5)
                    selectedTextColor: Design.Palette.textPrimary
                    clip: true
                    selectByMouse: true
                    activeFocusOnTab: true
                    KeyNavigation.tab: acceptButton
                    KeyNavigation.backtab: upButton
                    //: The folder chooser's field that shows, and takes, the path of the folder shown.
                    Accessible.name: qsTr("Folder path")
                    Accessible.role: Accessible.EditableText
                    Accessible.description: qsTr("Type a path and press Return to show that folder")
                    Keys.onReturnPressed: window.chooser.enterTyped(text)
                    Keys.onEnterPressed: window.chooser.enterTyped(text)
                    // Down goes on into the list of the folder shown.
                    Keys.onDownPressed: {
                        list.forceActiveFocus(Qt.TabFocusReason)
                        window.chooseBy(1)
                    }
                }
                FocusRing {
                    control: pathField
                    cornerRadius: 8
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 8
            color: Design.Palette.fillFaint
            antialiasing: true

            ListView {
                id: list
                objectName: "folderList"
                anchors.fill: parent
                anchors.margins: 4
                clip: true
                focus: true
                activeFocusOnTab: true
                keyNavigationEnabled: false
                currentIndex: -1
                model: window.chooser.rows
                boundsBehavior: Flickable.StopAtBounds
                KeyNavigation.tab: upButton
                KeyNavigation.backtab: cancelButton
                //: The folder chooser's list of the folders inside the one shown.
                Accessible.name: qsTr("Folders")
                Accessible.role: Accessible.List

                readonly property int rowsPerPage: Math.max(1, Math.floor(height / 30) - 1)

                // The view's current row is the row chosen, which holds the focus within the list (so a
                // screen reader speaks it); with none chosen the list itself holds it. The view makes
                // its first row current by itself whenever its rows change: that is undone here.
                function followChoice() {
                    if (currentIndex !== window.chooser.chosenRow) {
                        currentIndex = window.chooser.chosenRow
                        return
                    }
                    if (currentIndex < 0) {
                        for (let i = 0; i < contentItem.children.length; ++i)
                            contentItem.children[i].focus = false
                    }
                }
                onCurrentIndexChanged: followChoice()
                onCountChanged: followChoice()

                Keys.onPressed: event => {
                    if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
                        return
                    switch (event.key) {
                    case Qt.Key_Down: window.chooseBy(1); break
                    case Qt.Key_Up: window.chooseBy(-1); break
                    case Qt.Key_PageDown: window.chooseBy(rowsPerPage); break
                    case Qt.Key_PageUp: window.chooseBy(-rowsPerPage); break
                    case Qt.Key_Home: window.chooseBy(-list.count); break
                    case Qt.Key_End: window.chooseBy(list.count); break
                    case Qt.Key_Backspace: window.chooser.goUp(); break
                    case Qt.Key_Return:
                    case Qt.Key_Enter:
                        if (window.chooser.chosenRow >= 0)
                            window.chooser.enterRow(window.chooser.chosenRow)
                        else
                            window.chooser.accept()
                        break
                    default: return
                    }
                    event.accepted = true
                }

                delegate: Item {
                    id: row
                    required property int index
                    required property string modelData
                    readonly property bool chosen: index === window.chooser.chosenRow

                    width: ListView.view.width
                    height: 30
                    Accessible.role: Accessible.ListItem
                    Accessible.name: modelData
                    Accessible.selectable: true
                    Accessible.selected: chosen
                    Accessible.onPressAction: window.chooser.chooseRow(index)

                    Rectangle {
                        anchors.fill: parent
                        radius: 6
                        color: row.chosen ? Theme.withOpacity(Theme.accent, 0.32) : "transparent"
                    }
                    Text {
                        objectName: "rowText"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.leftMargin: 10
                        anchors.rightMargin: 10
                        // At the row's leading edge: the right in a mirrored window.
                        horizontalAlignment: Text.AlignLeft
                        text: row.modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font: Typo.body
                        color: Design.Palette.textPrimary
                    }
                    FocusRing {
                        cornerRadius: 6
                    }
                    TapHandler {
                        onTapped: {
                            window.chooser.chooseRow(row.index)
                            list.forceActiveFocus(Qt.MouseFocusReason)
                        }
                        onDoubleTapped: window.chooser.enterRow(row.index)
                    }
                }
            }

            TextLabel {
                objectName: "listNote"
                anchors.centerIn: parent
                width: parent.width - 32
                visible: text !== ""
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: window.chooser.note
                textFormat: Text.PlainText
                font: Typo.callout
                color: Design.Palette.textSecondary
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Item {
                Layout.fillWidth: true
            }
            QuillmereButtonStyle {
                id: cancelButton
                objectName: "cancelButton"
                kind: QuillmereButtonStyle.Secondary
                text: qsTranslate("Shared", "Cancel")
                focusPolicy: Qt.StrongFocus
                KeyNavigation.tab: list
                KeyNavigation.backtab: acceptButton
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: window.chooser.cancel()
            }
            QuillmereButtonStyle {
                id: acceptButton
                objectName: "acceptButton"
                kind: QuillmereButtonStyle.Secondary
                text: window.chooser.acceptLabel
                enabled: window.chooser.canAccept
                focusPolicy: Qt.StrongFocus
                KeyNavigation.tab: cancelButton
                KeyNavigation.backtab: pathField
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: window.chooser.accept()
            }
        }
    }
}
