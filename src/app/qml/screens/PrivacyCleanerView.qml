import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillmere.App
import Quillmere.Design
import Quillmere.Design as Design
import "privacy"

// The Privacy tab of the Protection page: one vertical scroll of the standing note and the content of
// the phase (idle, scanning, nothing listed, one card per browser), above the bar of the moment
// (selection, else the last clean with Undo, else none), with the Move to Trash confirmation, the
// shared failure alert and the celebration over it. It draws the privacy model and forwards presses
// to it; the only state of its own is whether the celebration shows, which each later change of the
// model's clean count sets (never the count it finds when it appears). It starts and stops no work.
Item {
    id: screen

    required property PrivacyViewModel model

    readonly property color tint: ModuleTint.resolved
    // The model's phase: 0 idle, 1 scanning, 2 results (its enumeration's order).
    readonly property int phase: model.phase
    readonly property string bottomBarKind: model.selectedCount > 0 ? "selection"
                                          : model.hasLastReport ? "undo" : "none"
    // True while the celebration shows; it clears itself after 1.5 s.
    property alias showCelebration: celebration.active

    readonly property alias scroll: scroll
    readonly property alias noteText: noteText
    readonly property alias content: contentLoader
    readonly property alias bottomBar: barLoader
    readonly property alias cleanConfirm: cleanConfirm
    readonly property alias failureAlert: failureAlert
    readonly property alias celebration: celebration

    // Each time the tab comes into view again it starts at the top.
    function appear() {
        scroll.contentY = 0
    }
    // The tab goes out of view: a celebration under way ends with it.
    function disappear() {
        celebration.active = false
    }

    Connections {
        target: screen.model
        enabled: screen.visible
        function onCleanCompletionsChanged() {
            celebration.active = true
        }
    }

    // Up and Down (Home, End, Page Up, Page Down) walk the rows of the page's lists, Left and Right along a row.
    RowKeys {
        id: rowKeys
        page: screen
        rows: ["privacyRow"]
    }
    // The rows are one Tab stop (RowStop).
    property Item rowWalk: rowKeys
    Keys.onPressed: event => rowKeys.handle(event)

    FocusFollower {
        page: screen
        work: screen.model.restoring ? "undo" : screen.model.isCleaning ? "clean" : screen.phase === 1 ? "scan" : ""
        targets: ["clearSelectedButton", "undoButton", "privacyRow", "scanBrowsersButton"]
        results: ({
            scan: screen.emptyText,
            clean: screen.model.hasLastReport ? SpokenNote.list([screen.undoTitle, screen.undoSubtitle])
                                              : screen.emptyText,
            undo: screen.model.restoredNote
        })
    }
    // What the page shows when nothing is left to clear (empty while rows show), and its undo bar.
    readonly property string emptyText: phase < 2 || model.groups.count > 0 ? ""
                                        : model.hasLastReport ? qsTr("Cleared \u2014 nothing left to remove.")
                                        : qsTr("No clearable browser data found.")
    readonly property string undoTitle: /*: A title after clearing; %1 is the space freed, such as "1.2 GB". */ qsTr("Cleared %1").arg(model.formattedFreed)
    readonly property string undoSubtitle: qsTranslate("Shared", "%n item(s) in Trash", "", model.lastReportTrashed)

    Flickable {
        id: scroll
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: barLoader.top
        clip: true
        contentWidth: width
        contentHeight: page.implicitHeight + 48
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: PageScrollBar {}

        ColumnLayout {
            id: page
            x: 24
            y: 24
            width: scroll.width - 48
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                SymbolImage {
                    Layout.alignment: Qt.AlignTop
                    name: "info.circle"
                    size: Typo.pixelSize(Typo.callout)
                    color: Design.Palette.textSecondary
                }
                TextLabel {
                    id: noteText
                    objectName: "noteText"
                    Layout.fillWidth: true
                    text: qsTr("Quit your browsers first so their data files aren't locked.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Typo.callout
                    color: Design.Palette.textSecondary
                }
            }
            Loader {
                id: contentLoader
                objectName: "content"
                Layout.fillWidth: true
                sourceComponent: screen.phase === 0 ? idleState
                               : screen.phase === 1 ? scanningState
                               : screen.model.groups.count === 0 ? emptyState : resultsState
            }
        }
    }

    Loader {
        id: barLoader
        objectName: "bottomBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        width: parent.width
        height: item !== null ? item.implicitHeight : 0
        sourceComponent: screen.bottomBarKind === "selection" ? selectionBar
                       : screen.bottomBarKind === "undo" ? undoBar : null
    }

    Celebration {
        id: celebration
        anchors.fill: parent
        tint: screen.tint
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
        title: qsTranslate("Shared", "Move %n item(s) to the Trash?", "", screen.model.selectedCount)
        message: qsTr("Browsing data goes to the Trash and can be restored.")
        destructiveText: qsTranslate("Shared", "Move %1 to Trash").arg(screen.model.formattedSelected)
        onConfirmed: screen.model.confirmClean()
        onDismissed: if (screen.visible) screen.model.showConfirm = false
    }

    // ---- content states ----

    Component {
        id: idleState
        ColumnLayout {
            objectName: "idleState"
            spacing: 14
            HeroMedallion {
                objectName: "idleMedallion"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 26
                symbol: "hand.raised.fill"
                tint: Qt.rgba(240 / 255, 106 / 255, 155 / 255, 1)
                size: 132
            }
            TextLabel {
                objectName: "idleTitle"
                Layout.fillWidth: true
                text: qsTr("Clear browsing data")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font: Typo.system(18, Font.DemiBold)
                color: Design.Palette.textPrimary
            }
            TextLabel {
                objectName: "idleText"
                Layout.fillWidth: true
                text: qsTr("Scan for browser history, cookies and caches you can clear.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font: Typo.body
                color: Design.Palette.textSecondary
            }
            QuillmereButtonStyle {
                objectName: "scanBrowsersButton"
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 26
                kind: QuillmereButtonStyle.Primary
                text: /*: A button: looks for the browsers' private data. */ qsTr("Scan browsers")
                symbol: "magnifyingglass"
                onClicked: screen.model.scan()
            }
        }
    }

    Component {
        id: scanningState
        ColumnLayout {
            objectName: "scanningState"
            spacing: 10
            ProgressSpinner {
                objectName: "scanSpinner"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 30
                size: 32
            }
            TextLabel {
                objectName: "scanningText"
                Layout.fillWidth: true
                Layout.bottomMargin: 30
                text: qsTr("Checking installed browsers\u2026")
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font: Typo.callout
                color: Design.Palette.textSecondary
            }
        }
    }

    Component {
        id: emptyState
        TextLabel {
            objectName: "emptyText"
            text: screen.emptyText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Typo.body
            color: Design.Palette.textSecondary
        }
    }

    Component {
        id: resultsState
        ColumnLayout {
            objectName: "resultsState"
            spacing: 14
            Repeater {
                model: screen.model.groups
                BrowserCard {
                    id: browserCard
                    required property int index
                    required browser
                    required items
                    objectName: "browserCard:" + browser
                    Layout.fillWidth: true
                    onToggle: itemId => screen.model.toggle(itemId)

                    AppearLift { index: Math.max(browserCard.index, 0) }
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
            subtitle: qsTranslate("Shared", "%n item(s) selected", "", screen.model.selectedCount)
            QuillmereButtonStyle {
                objectName: "clearSelectedButton"
                kind: QuillmereButtonStyle.Primary
                text: /*: A button: moves the selected private data to the Trash. */ qsTr("Clear selected")
                symbol: "trash"
                onClicked: {
                    if (screen.model.selectedCount > 0 && !screen.model.isCleaning)
                        screen.model.showConfirm = true
                }
            }
        }
    }

    Component {
        id: undoBar
        CleanActionBar {
            objectName: "undoBar"
            title: screen.undoTitle
            subtitle: screen.undoSubtitle
            QuillmereButtonStyle {
                objectName: "undoButton"
                kind: QuillmereButtonStyle.Secondary
                text: /*: A button: puts back what the last removal moved to the Trash. */ qsTranslate("Shared", "Undo")
                symbol: "arrow.uturn.backward"
                enabled: screen.model.canUndo
                onClicked: screen.model.undoLast()
            }
        }
    }
}
