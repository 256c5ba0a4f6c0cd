import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillmere.App
import Quillmere.Design
import Quillmere.Design as Design

// The Applications page: the header (with the count and the rescan button once the inventory is
// listed, and always the search field and the Name/Size control), then the content of the moment
// (scanning, the list of applications, or an empty state), above the result bar of the last uninstall
// (Undo, or Open Trash after an administrator uninstall). A row's click opens the uninstall sheet; a
// failed uninstall shows the "Couldn't uninstall" alert; an uninstall without a failure plays the
// celebration. It lists the inventory when it appears with none, and drops the applications deleted
// meanwhile whenever the application becomes active again. It draws the Applications model and calls
// its operations; its only state of its own is whether the celebration shows.
Item {
    id: screen

    required property ApplicationsViewModel model
    // Where "becomes active" comes from; null prunes nothing.
    property AppActivity activity: null

    readonly property color tint: ModuleTint.resolved
    readonly property bool loaded: model.loaded
    // "loading", "list" or "empty".
    readonly property string contentState: !loaded ? "loading"
                                           : model.filteredApps.count > 0 ? "list" : "empty"
    // "undo", "openTrash" or "none"; the undo offer wins.
    // The bar's sentence after an uninstall.
    // An application that stays installed only gave up its data: the bar says so.
    // An application that stays installed only gave up its data: the bar says so.
    readonly property string resultText: DisplayText.fill(model.everyAppWent ? /*: %1 is an application's name, %2 the space freed, such as "1.2 GB". */ qsTr("Uninstalled %1 \u2014 freed %2")
                                                                              : /*: %1 is an application's name, %2 the space freed, such as "1.2 GB". */ qsTr("Moved the data of %1 to the Trash \u2014 freed %2"),
                                                          [model.uninstalledSummary, model.formattedFreed])
    readonly property string resultBarKind: model.hasLastReport ? "undo"
                                            : model.lastAdminUninstallName !== "" ? "openTrash" : "none"
    readonly property string emptyTitle: model.query === "" ? qsTr("No applications found")
                                         : /*: Shown when a search finds nothing; %1 is what the user typed. */ qsTr("No apps match \u201c%1\u201d").arg(model.query)
    // True while the success celebration shows; it clears itself after 1.5 s.
    property alias showCelebration: celebration.active

    readonly property alias header: header
    readonly property alias content: contentLoader
    readonly property alias resultBar: barLoader
    readonly property alias failureAlert: failureAlert
    readonly property alias sheet: sheet
    readonly property alias celebration: celebration

    // Plays the celebration for a completion that came without a failure. The model counts a
    // completion before it words that completion's failure, so this reads the failure a turn later.
    function celebrateUnlessFailed() {
        if (screen.model.uninstallFailure === "")
            celebration.active = true
    }

    // What the page does each time it comes into view: it shows its list from the top, as a page made
    // anew, and lists the inventory when there is none.
    function appear() {
        const shown = contentLoader.item
        if (shown !== null && shown.objectName === "appList")
            shown.positionViewAtBeginning()
        if (model.appCount === 0)
            model.load()
    }
    // The page goes out of view (another module is shown) with a sheet up: the sheet goes too, and its
    // state with it. With a confirmation up the model is left alone: that dialog closes with the page
    // and opens again, over the sheet, when the page comes back. A celebration under way ends.
    function disappear() {
        if (model.hasSelectedApp && !model.showConfirm && !model.showAdminConfirm)
            model.dismissUninstaller()
        celebration.active = false
    }

    Component.onCompleted: appear()

    Connections {
        target: screen.activity
        enabled: screen.visible
        function onBecameActive() {
            screen.model.pruneUninstalledApps()
        }
    }
    Connections {
        target: screen.model
        enabled: screen.visible
        function onUninstallCompletionsChanged() {
            Qt.callLater(screen.celebrateUnlessFailed)
            focusFollower.finished("clean")
        }
        function onUninstallFailureChanged() {
            if (screen.model.uninstallFailure !== "")
                focusFollower.finished("clean")
        }
    }

    // An uninstall has no running state the page sees: its end is its completion or its failure.

    // Up and Down (Home, End, Page Up, Page Down) walk the rows of the page's lists, Left and Right along a row.
    RowKeys {
        id: rowKeys
        page: screen
        rows: ["appRowButton"]
    }
    // The rows are one Tab stop (RowStop).
    property Item rowWalk: rowKeys
    Keys.onPressed: event => rowKeys.handle(event)

    FocusFollower {
        id: focusFollower
        page: screen
        work: screen.model.restoring ? "undo" : !screen.model.loaded || screen.model.refreshing ? "scan" : ""
        targets: ({
            scan: ["appRowButton"],
            clean: ["undoButton", "openTrashButton", "appRowButton"],
            undo: ["appRowButton"]
        })
        results: ({
            clean: screen.model.hasLastReport ? screen.resultText : "",
            undo: screen.model.restoredNote
        })
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: barLoader.top
        spacing: 0

        PageHeader {
            id: header
            objectName: "pageHeader"
            Layout.fillWidth: true
            title: "Applications"
            subtitle: qsTr("Uninstall apps completely, along with their leftover files.")
            icon: "square.grid.2x2"
            trailing: screen.loaded ? headerTrailing : null
            accessory: Component {
                RowLayout {
                    spacing: 10
                    SearchField {
                        id: searchField
                        objectName: "searchField"
                        Layout.preferredWidth: 260
                        text: screen.model.query
                        onEdited: text => screen.model.query = text

                        // The desktop's find key (Ctrl+F) goes to the search field while the page is
                        // shown and no sheet is over it.
                        Shortcut {
                            sequences: [StandardKey.Find]
                            enabled: searchField.visible && !screen.model.hasSelectedApp
                            onActivated: {
                                searchField.input.forceActiveFocus(Qt.ShortcutFocusReason)
                                searchField.input.selectAll()
                            }
                        }
                    }
                    SortPicker {
                        objectName: "sortPicker"
                        bySize: screen.model.sortBySize
                        onPicked: bySize => screen.model.sortBySize = bySize
                    }
                    Item { Layout.fillWidth: true }
                }
            }
        }
        Loader {
            id: contentLoader
            objectName: "content"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: {
                switch (screen.contentState) {
                case "loading": return loadingState
                case "list": return listState
                }
                return emptyState
            }
        }
    }

    // The result bar along the bottom; the content ends above it.
    Loader {
        id: barLoader
        objectName: "resultBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: item !== null ? item.implicitHeight : 0
        sourceComponent: {
            switch (screen.resultBarKind) {
            case "undo": return undoBar
            case "openTrash": return openTrashBar
            }
            return null
        }
    }

    Celebration {
        id: celebration
        anchors.fill: parent
        tint: screen.tint
    }

    UninstallSheet {
        id: sheet
        model: screen.model
        shown: screen.model.hasSelectedApp && screen.visible
        pageShown: screen.visible
    }

    // The page's one alert. Every way out (each button, Escape) clears the failure as a whole.
    AlertPopup {
        id: failureAlert
        objectName: "failureAlert"
        // Closed while the page is out of view, and open again when it returns.
        readonly property bool presented: screen.visible && screen.model.uninstallFailure !== ""
        title: /*: The title of an alert: an uninstall failed. */ qsTr("Couldn't uninstall")
        message: screen.model.uninstallFailure

        onPresentedChanged: presented ? open() : close()
        Component.onCompleted: if (presented) open()
        onClosed: {
            if (screen.visible)
                screen.model.dismissFailure()
        }

        AlertButton {
            objectName: "revealButton"
            visible: screen.model.pendingRevealPath !== ""
            text: qsTranslate("Shared", "Show in File Manager")
            onClicked: {
                screen.model.revealPendingItem()
                failureAlert.close()
            }
        }
        AlertButton {
            objectName: "okButton"
            text: /*: A button that closes a message. */ qsTranslate("Shared", "OK")
            onClicked: failureAlert.close()
        }
    }

    // ---- header ----

    Component {
        id: headerTrailing
        RowLayout {
            spacing: 10
            TextLabel {
                objectName: "appCount"
                Layout.alignment: Qt.AlignVCenter
                text: qsTranslate("Shared", "%n app(s)", "", screen.model.uninstallableCount)
                textFormat: Text.PlainText
                font: Typo.callout
                color: Design.Palette.textSecondary
            }
            T.AbstractButton {
                id: rescan
                Accessible.onPressAction: clicked()
                FocusRing {}
                objectName: "rescanButton"
                Layout.alignment: Qt.AlignVCenter
                hoverEnabled: true
                enabled: !screen.model.refreshing
                padding: 4
                implicitWidth: 24
                implicitHeight: 24
                opacity: down ? 0.7 : 1
                Accessible.name: /*: A button: scans again. */ qsTranslate("Shared", "Re-scan")
                contentItem: Item {
                    SymbolImage {
                        objectName: "rescanSymbol"
                        anchors.centerIn: parent
                        visible: !screen.model.refreshing
                        name: "arrow.clockwise"
                        size: Typo.pixelSize(Typo.body) * 1.2
                        color: Design.Palette.textSecondary
                    }
                    ProgressSpinner {
                        objectName: "rescanSpinner"
                        anchors.centerIn: parent
                        visible: screen.model.refreshing
                        size: 14
                    }
                }
                onClicked: screen.model.refresh()

                HelpTip {
                    text: qsTr("Rescan installed applications")
                    visible: rescan.hovered
                }
            }
        }
    }

    // ---- content states ----

    Component {
        id: loadingState
        Item {
            objectName: "loadingState"
            ColumnLayout {
                anchors.centerIn: parent
                spacing: 12
                ProgressSpinner {
                    Layout.alignment: Qt.AlignHCenter
                    size: 24
                }
                TextLabel {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Scanning your applications\u2026")
                    textFormat: Text.PlainText
                    font: Typo.body
                    color: Design.Palette.textSecondary
                }
            }
        }
    }

    Component {
        id: listState
        ListView {
            id: list
            keyNavigationEnabled: false
            objectName: "appList"
            clip: true
            leftMargin: 24
            rightMargin: 24
            bottomMargin: 12
            boundsBehavior: Flickable.StopAtBounds
            model: screen.model.filteredApps

            T.ScrollBar.vertical: T.ScrollBar {
                id: listScrollBar
                policy: T.ScrollBar.AsNeeded
                padding: 2
                minimumSize: 0.08
                implicitWidth: 10
                contentItem: Rectangle {
                    implicitWidth: 6
                    radius: width / 2
                    color: Qt.rgba(1, 1, 1, 0.32)
                    opacity: listScrollBar.size < 1 && (listScrollBar.active || listScrollBar.hovered) ? 1 : 0
                    Behavior on opacity {
                        NumberAnimation { duration: 200 }
                    }
                }
            }

            delegate: Item {
                id: entry
                required property string appId
                required property string name
                required property string bundleID
                required property string version
                required property double sizeBytes
                required property string iconId

                objectName: "app:" + name
                width: ListView.view.width - 48
                implicitHeight: appRow.implicitHeight + 1
                readonly property alias row: appRow

                AppRow {
                    id: appRow
                    width: parent.width
                    name: entry.name
                    bundleID: entry.bundleID
                    version: entry.version
                    sizeBytes: entry.sizeBytes
                    iconId: entry.iconId
                    onUninstallRequested: screen.model.openUninstaller(entry.appId)
                }
                Rectangle {
                    anchors.left: parent.left
                    anchors.leftMargin: 60
                    anchors.right: parent.right
                    y: appRow.height
                    height: 1
                    color: Design.Palette.hairline
                }
            }
        }
    }

    Component {
        id: emptyState
        Item {
            objectName: "emptyState"
            EmptyStateView {
                objectName: "emptyStateView"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                icon: "magnifyingglass"
                title: screen.emptyTitle
            }
        }
    }

    // ---- result bars ----

    Component {
        id: undoBar
        ActionBarFrame {
            objectName: "undoBar"
            spacing: 10
            SymbolImage {
                Layout.alignment: Qt.AlignVCenter
                name: "checkmark.circle.fill"
                size: Typo.pixelSize(Typo.body) * 1.2
                color: Theme.accent
            }
            TextLabel {
                objectName: "resultText"
                Layout.alignment: Qt.AlignVCenter
                Layout.fillWidth: true
                text: screen.resultText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Typo.body
                color: Design.Palette.textPrimary
            }
            QuillmereButtonStyle {
                objectName: "undoButton"
                Layout.alignment: Qt.AlignVCenter
                kind: QuillmereButtonStyle.Secondary
                text: /*: A button: puts back what the last removal moved to the Trash. */ qsTranslate("Shared", "Undo")
                symbol: "arrow.uturn.backward"
                enabled: screen.model.canUndo
                onClicked: screen.model.undoLast()
            }
        }
    }

    Component {
        id: openTrashBar
        ActionBarFrame {
            objectName: "openTrashBar"
            spacing: 10
            SymbolImage {
                Layout.alignment: Qt.AlignVCenter
                name: "checkmark.circle.fill"
                size: Typo.pixelSize(Typo.body) * 1.2
                color: Theme.accent
            }
            TextLabel {
                objectName: "resultText"
                Layout.alignment: Qt.AlignVCenter
                Layout.fillWidth: true
                text: /*: %1 is an application's name. */ qsTr("Uninstalled %1 \u2014 moved to the Trash").arg(screen.model.lastAdminUninstallName)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Typo.body
                color: Design.Palette.textPrimary
            }
            QuillmereButtonStyle {
                objectName: "openTrashButton"
                Layout.alignment: Qt.AlignVCenter
                kind: QuillmereButtonStyle.Secondary
                text: /*: A button: opens the Trash folder in the file manager. */ qsTr("Open Trash")
                symbol: "trash"
                onClicked: screen.model.openTrash()
            }
        }
    }
}
