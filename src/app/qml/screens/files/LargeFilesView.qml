import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillmere.App
import Quillmere.Design
import Quillmere.Design as Design

// The Large & Old tool of the Files page: the folder bar, the read-access banner while access is
// missing, the size and age controls with Scan, the content of the phase (welcome, the live count, the
// list of files, all moved, nothing matched) and the bottom bar of the moment (the selection, else the
// freed figure with Undo, else none), with the clean confirmation and the shared failure alert. It draws
// the Large & Old model and calls its operations; it keeps no state of its own. It asks the model to
// check read access again whenever the application becomes active.
Item {
    id: screen

    required property LargeFilesViewModel model
    // Where "becomes active" comes from; null checks access only when the model does.
    property AppActivity activity: null

    // The tool's own colour for its medallion and scanning rings.
    readonly property color toolColor: Qt.rgba(62 / 255, 201 / 255, 186 / 255, 1)
    // The phase, with results split into "results", "cleanedAll" and "empty".
    readonly property string contentState: model.phaseName !== "results" ? model.phaseName
                                           : model.fileCount > 0 ? "results"
                                           : model.hasUndo ? "cleanedAll" : "empty"
    readonly property string bottomBarKind: model.selectedCount > 0 ? "selection"
                                            : model.hasUndo ? "freed" : ""
    readonly property string confirmTitle: qsTr("Move %n file(s) to the Trash?", "",
                                                model.selectedCount)

    readonly property alias folderBar: folderBar
    readonly property alias banner: banner
    readonly property alias scanButton: scanButton
    readonly property alias minSizeSlider: minSizeSlider
    readonly property alias minSizeText: minSizeText
    readonly property alias agePicker: agePicker
    readonly property alias content: contentLoader
    readonly property alias bottomBar: barLoader
    readonly property alias cleanConfirm: cleanConfirm
    readonly property alias failureAlert: failureAlert

    // The scanning subtitle: `count` written as every figure is (the reader's locale), then " files checked".
    function checkedText(count) {
        return /*: %1 is how many files the search has looked at so far, as "1,234"; the count chooses the plural form. */ qsTr("%1 files checked", "", Number(count)).arg(DisplayText.count(count))
    }

    Connections {
        target: screen.activity
        enabled: screen.visible
        function onBecameActive() {
            screen.model.refreshFullDiskAccess()
        }
    }

    // Up and Down (Home, End, Page Up, Page Down) walk the rows of the page's lists, Left and Right along a row.
    RowKeys {
        id: rowKeys
        page: screen
        rows: ["checkMark"]
    }
    // The rows are one Tab stop (RowStop).
    property Item rowWalk: rowKeys
    Keys.onPressed: event => rowKeys.handle(event)

    FocusFollower {
        page: screen
        work: screen.model.restoring ? "undo" : screen.model.cleaning ? "clean"
              : screen.model.phaseName === "scanning" ? "scan" : ""
        targets: ["moveButton", "undoButton", "checkMark", "scanButton"]
        results: ({
            scan: screen.contentState === "empty" ? screen.emptyText : "",
            undo: screen.model.restoredNote,
            clean: SpokenNote.list([screen.freedTitle, screen.freedSubtitle])
        })
    }
    // What the page shows when a search finds nothing, and the bar after a removal.
    readonly property string emptyText: model.scanIncomplete
                      ? qsTr("No files matched in the folders Quillmere could read \u2014 some were permission-denied, so there may be large files it couldn't see. Check folder permissions and scan again.")
                      : qsTr("No files matched. Try a smaller minimum size.")
    readonly property string freedTitle: /*: %1 is the space the last removal freed, as "1.5 MB". */ qsTranslate("Shared", "Freed %1").arg(model.formattedFreed)
    readonly property string freedSubtitle: qsTranslate("Shared", "%n file(s) in Trash", "", model.trashedCount)

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.topMargin: 24
        anchors.bottomMargin: 24 + barLoader.height
        spacing: 14

        FolderBar {
            id: folderBar
            objectName: "folderBar"
            Layout.fillWidth: true
            path: screen.model.rootPath
            onChooseRequested: screen.model.chooseFolder()
        }
        FullDiskAccessBanner {
            id: banner
            objectName: "fullDiskAccessBanner"
            Layout.fillWidth: true
            visible: !screen.model.fullDiskAccessGranted
            message: qsTranslate("Shared", "Folders your user may not read are skipped, so some files may be missing here.")
        }
        // Folders on a share that stopped answering during the search were left out of it.
        ScanIncompleteNote {
            objectName: "unansweredNote"
            Layout.fillWidth: true
            visible: screen.model.unansweredNote !== ""
            message: screen.model.unansweredNote
        }
        // The search's settings and its Scan button: one line, the button at its end, while they fit
        // side by side; where a longer language does not let them, the button and then the age go onto
        // lines of their own rather than leave the window.
        GridLayout {
            id: searchControls
            Layout.fillWidth: true
            columnSpacing: 16
            rowSpacing: 10
            readonly property bool oneLine: width >= sizeSettings.implicitWidth + agePicker.implicitWidth
                                                     + scanButton.implicitWidth + 2 * columnSpacing
            readonly property bool settingsSideBySide: width >= sizeSettings.implicitWidth
                                                                 + agePicker.implicitWidth + columnSpacing
            columns: oneLine ? 4 : settingsSideBySide ? 2 : 1

            RowLayout {
                id: sizeSettings
                spacing: 8
                TextLabel {
                    id: minSizeLabel
                    objectName: "minSizeLabel"
                    text: /*: Labels the slider that sets the smallest size of a file to list. */ qsTr("Min size")
                    textFormat: Text.PlainText
                    font: Typo.callout
                    color: Design.Palette.textSecondary
                }
                T.Slider {
                    id: minSizeSlider
                    FocusRing {}
                    objectName: "minSizeSlider"
                    Accessible.name: minSizeLabel.text
                    // The value with its unit, as shown beside the slider.
                    Accessible.description: minSizeText.text
                    // Qt 6.4 hands a screen reader a slider's range under these names (a range of 0..0
                    // without them); the value is in megabytes.
                    readonly property real minimumValue: from
                    readonly property real maximumValue: to
                    Layout.preferredWidth: 140
                    implicitHeight: 20
                    from: 10
                    to: 2000
                    stepSize: 10
                    snapMode: T.Slider.SnapAlways
                    value: screen.model.minMB
                    onMoved: screen.model.minMB = value

                    background: Rectangle {
                        x: minSizeSlider.leftPadding
                        y: minSizeSlider.topPadding + (minSizeSlider.availableHeight - height) / 2
                        width: minSizeSlider.availableWidth
                        height: 4
                        radius: 2
                        color: Qt.rgba(1, 1, 1, 0.16)
                        // Filled from the leading edge.
                        Rectangle {
                            anchors.left: parent.left
                            width: minSizeSlider.position * parent.width
                            height: parent.height
                            radius: 2
                            color: Theme.accent
                        }
                    }
                    handle: Rectangle {
                        x: minSizeSlider.leftPadding + minSizeSlider.visualPosition * (minSizeSlider.availableWidth - width)
                        y: minSizeSlider.topPadding + (minSizeSlider.availableHeight - height) / 2
                        width: 16
                        height: 16
                        radius: 8
                        color: "white"
                    }
                }
                TextLabel {
                    id: minSizeText
                    objectName: "minSizeText"
                    // 70 wide, wider only where a language's words need it.
                    Layout.preferredWidth: Math.max(70, implicitWidth)
                    text: /*: The smallest size of a file to list: %1 megabytes or more. */ qsTr("\u2265 %1 MB").arg(DisplayText.count(Math.trunc(screen.model.minMB)))
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font: Typo.system(12, Font.Normal)
                    color: Design.Palette.textPrimary
                }
            }
            AgePicker {
                id: agePicker
                months: screen.model.olderThanMonths
                onPicked: months => screen.model.olderThanMonths = months
            }
            // Pushes the button to the line's end while everything fits on one line.
            Item {
                Layout.fillWidth: true
                visible: searchControls.oneLine
            }
            QuillmereButtonStyle {
                id: scanButton
                objectName: "scanButton"
                kind: QuillmereButtonStyle.Primary
                text: /*: A button that starts the search for large files. */ qsTranslate("Shared", "Scan")
                symbol: "magnifyingglass"
                // A clean and an undo never overlap a search.
                enabled: screen.model.phaseName !== "scanning" && !screen.model.cleaning
                         && !screen.model.restoring
                onClicked: screen.model.scan()
            }
        }
        Loader {
            id: contentLoader
            objectName: "content"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: {
                switch (screen.contentState) {
                case "idle": return idleState
                case "scanning": return scanningState
                case "cleanedAll": return cleanedAllState
                case "empty": return emptyState
                }
                return resultsState
            }
        }
    }

    Loader {
        id: barLoader
        objectName: "bottomBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: item !== null ? item.implicitHeight : 0
        sourceComponent: {
            switch (screen.bottomBarKind) {
            case "selection": return selectionBar
            case "freed": return freedBar
            }
            return null
        }
    }

    ActionFailureAlert {
        id: failureAlert
        message: screen.visible && screen.model.failureNote !== "" ? screen.model.failureNote : null
        undoFailed: screen.model.failureFromUndo
        onDismissed: screen.model.failureNote = ""
    }

    ConfirmationDialog {
        id: cleanConfirm
        shown: screen.model.showConfirm && screen.visible
        title: screen.confirmTitle
        message: qsTr("Files go to the Trash and can be restored.")
        destructiveText: /*: %1 is a size, as "1.5 MB". */ qsTranslate("Shared", "Move %1 to Trash").arg(screen.model.formattedSelected)
        onConfirmed: screen.model.confirmClean()
        onDismissed: if (screen.visible) screen.model.showConfirm = false
    }

    // ---- content states ----

    Component {
        id: idleState
        Item {
            objectName: "idleState"
            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(440, parent.width)
                spacing: 14
                HeroMedallion {
                    objectName: "idleMedallion"
                    Layout.alignment: Qt.AlignHCenter
                    symbol: "doc.text.magnifyingglass"
                    tint: screen.toolColor
                    size: 132
                }
                TextLabel {
                    objectName: "idleTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Find your biggest files")
                    textFormat: Text.PlainText
                    font: Typo.system(18, Font.DemiBold)
                    color: Design.Palette.textPrimary
                }
                TextLabel {
                    objectName: "idleMessage"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: screen.model.folderUnanswering
                          //: Said where a search would start when the folder chosen (a network share, say) did
                          //: not answer in time, so nothing was searched.
                          ? qsTranslate("Shared", "This folder does not answer. Choose another folder, or scan again once its share answers.")
                          : qsTr("Choose a folder, set a minimum size, then scan.")
                    textFormat: Text.PlainText
                    font: Typo.body
                    color: Design.Palette.textSecondary
                }
            }
        }
    }

    Component {
        id: scanningState
        Item {
            objectName: "scanningState"
            ColumnLayout {
                anchors.centerIn: parent
                spacing: 16
                ScanningIndicator {
                    objectName: "scanningIndicator"
                    Layout.alignment: Qt.AlignHCenter
                    symbol: "magnifyingglass"
                    title: qsTr("Scanning for large files")
                    subtitle: screen.checkedText(screen.model.scannedCount)
                    tint: screen.toolColor
                }
                QuillmereButtonStyle {
                    objectName: "cancelButton"
                    Layout.alignment: Qt.AlignHCenter
                    kind: QuillmereButtonStyle.Secondary
                    text: /*: A button that closes a dialog or stops a scan without doing anything more. */ qsTranslate("Shared", "Cancel")
                    onClicked: screen.model.cancel()
                }
            }
        }
    }

    Component {
        id: cleanedAllState
        Item {
            objectName: "cleanedAllState"
            EmptyStateView {
                objectName: "cleanedAllView"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                icon: "checkmark.circle.fill"
                title: qsTr("All matched files moved to the Trash")
                tint: Design.Palette.success
            }
        }
    }

    Component {
        id: emptyState
        Item {
            objectName: "emptyState"
            TextLabel {
                objectName: "emptyText"
                anchors.centerIn: parent
                width: Math.min(520, parent.width)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: screen.emptyText
                textFormat: Text.PlainText
                font: Typo.body
                color: Design.Palette.textSecondary
            }
        }
    }

    Component {
        id: resultsState
        ColumnLayout {
            objectName: "resultsState"
            spacing: 8

            readonly property alias list: fileList

            ScanIncompleteNote {
                objectName: "incompleteNote"
                Layout.fillWidth: true
                visible: screen.model.scanIncomplete
                message: qsTranslate("Shared", "Some folders couldn't be read, or there were more matches than Quillmere shows \u2014 this list may be incomplete.")
            }
            // Rows are made only as they scroll into view: the list may hold 200,000 files.
            ListView {
                id: fileList
                keyNavigationEnabled: false
                objectName: "fileList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: screen.model.files

                T.ScrollBar.vertical: PageScrollBar {}

                delegate: Column {
                    id: entry
                    required property string fileId
                    required property string name
                    required property string folder
                    required property string sizeText
                    required property bool isSelected
                    required property bool linked
                    width: ListView.view.width

                    SelectableFileRow {
                        objectName: "fileRow"
                        width: parent.width
                        name: entry.name
                        subtitle: entry.folder
                        size: entry.sizeText
                        isSelected: entry.isSelected
                        linked: entry.linked
                        onToggled: screen.model.toggle(entry.fileId)
                    }
                    Rectangle {
                        anchors.left: parent.left
                        anchors.leftMargin: 40
                        anchors.right: parent.right
                        height: 1
                        color: Design.Palette.hairline
                    }
                }
            }
        }
    }

    // ---- bottom bars ----

    Component {
        id: selectionBar
        CleanActionBar {
            objectName: "selectionBar"
            title: screen.model.formattedSelected
            subtitle: qsTr("%n file(s) selected", "", screen.model.selectedCount)
            QuillmereButtonStyle {
                objectName: "moveButton"
                kind: QuillmereButtonStyle.Primary
                text: qsTranslate("Shared", "Move to Trash")
                symbol: "trash"
                enabled: !screen.model.cleaning && !screen.model.restoring
                onClicked: {
                    if (screen.model.selectedCount > 0)
                        screen.model.showConfirm = true
                }
            }
        }
    }

    Component {
        id: freedBar
        CleanActionBar {
            objectName: "freedBar"
            title: screen.freedTitle
            subtitle: screen.freedSubtitle
            QuillmereButtonStyle {
                objectName: "undoButton"
                kind: QuillmereButtonStyle.Secondary
                text: /*: A button: puts back what the last removal moved to the Trash. */ qsTranslate("Shared", "Undo")
                symbol: "arrow.uturn.backward"
                onClicked: screen.model.undoLast()
            }
        }
    }
}
