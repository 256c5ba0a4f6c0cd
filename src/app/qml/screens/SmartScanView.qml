import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillmere.App
import Quillmere.Design
import Quillmere.Design as Design

// The Smart Scan home. One vertical scroll of, top to bottom: the read-access banner while access
// is missing; the hero (the scan ring, the headline, the sub-headline and Re-scan); the scan's category
// cards or one of two empty states once results are in; and the glance, recommendation and explore
// sections drawn from the other modules. Below the scroll, centred, the circular Clean / Re-scan
// button above the undo bar, each only when it applies; the clean confirmation, the shared failure
// alert and the celebration lie over the page. Every state lives in the models: the page keeps only
// whether the celebration shows. Each time it appears (when it is made, and at each `appear()` the
// stage calls on a later visit) it starts the first scan while the model is idle and refreshes the
// health model and the definitions status (when
// it is made before the window's first frame, right after that frame); when the application becomes active it probes read access again and refreshes the health model.
Item {
    id: screen

    required property SmartScanViewModel model
    required property MacHealthViewModel health
    required property DiskViewModel disk
    required property LargeFilesViewModel largeFiles
    required property DuplicatesViewModel duplicates
    required property CloudCleanupViewModel cloud
    required property MalwareViewModel malware
    // Takes a module id (its title) and selects that module.
    required property var navigate
    // Where "becomes active" comes from; null: only appearances refresh.
    property AppActivity activity: null
    // The window's first frame: the work of appearing waits for it, so that the first frame waits for no
    // scan; null: the page appears at once.
    property FirstFrame firstFrame: null

    readonly property color tint: ModuleTint.resolved
    // The circular button's own violet, whatever the module tint: sRGB (142, 124, 243).
    readonly property color buttonTint: Qt.rgba(0.5568627450980392, 0.48627450980392156, 0.9529411764705882, 1)
    // True while the celebration shows; it clears itself after its run.
    property alias showCelebration: celebration.active

    // The model's phase: 0 idle, 1 scanning, 2 results (its enumeration's order).
    readonly property int phase: model.phase
    readonly property bool hasResults: phase === 2
    readonly property bool hasCategories: model.categories.length > 0
    readonly property bool cleanedEverything: hasResults && model.didCleanEverything
    // The found size as one sentence whose figure the ring draws large on its own line: the words before
    // the figure over it, the words after it under it.
    readonly property bool showsFound: hasResults && !cleanedEverything && hasCategories
    //: The scan ring's centre after a scan, one sentence: %1 is the figure of the size found ("133.7"),
    //: drawn large on a line of its own; %2 its unit ("GB"). Words before %1 are drawn small above the
    //: figure, words after it small below ("133.7" over "GB found").
    readonly property var foundWords: DisplayText.aroundFigure(qsTr("%1 %2 found"), [model.foundUnit])
    // The hero texts, from the model as it is now: the ring's line above its title (empty unless a
    // language writes words before the found figure), title and subtitle.
    readonly property string ringLead: showsFound ? foundWords[0] : ""
    readonly property string ringTitle: !hasResults ? DisplayText.percent(Math.round(model.scanProgress * 100))
                                        : showsFound ? model.foundValue : DisplayText.count(0)
    readonly property string ringSubtitle: !hasResults ? /*: Under the scan ring while the scan runs. */ qsTr("scanning")
                                           : cleanedEverything ? /*: Under the scan ring right after a clean. */ qsTr("just cleaned")
                                           : hasCategories ? foundWords[1] : /*: Under the scan ring when nothing was found. */ qsTr("all clean")
    readonly property string headline: !hasResults ? qsTr("Scanning your computer\u2026")
                                       : hasCategories && !cleanedEverything ? /*: A title: the scan has finished and found junk. */ qsTr("Scan complete") : /*: A title: nothing is left to clean. */ qsTranslate("Shared", "All clean")
    readonly property string subhead: {
        if (!hasResults)
            return qsTr("Looking through caches, logs and saved state")
        if (cleanedEverything && model.hasLastReport)
            return /*: %1 is the space freed, such as "1.2 GB". */ qsTr("Freed %1 \u00b7 %n item(s) moved to the Trash", "", model.lastReportCount).arg(model.lastReportFreed)
        if (!cleanedEverything && hasCategories)
            return /*: %1 is the size of everything found, such as "1.2 GB". */ qsTr("%1 found \u00b7 %n item(s)", "", model.totalItems).arg(DisplayText.byteCount(model.totalBytes))
        return qsTr("Nothing to clean right now.")
    }
    // The circular button shows, and what it says.
    readonly property bool actionButtonShown: hasResults && !model.isCleaning
                                              && (model.selectedCount >= 1 || !model.hasLastReport)
    //: A button: moves the selected junk to the Trash.
    readonly property string actionButtonLabel: model.selectedCount >= 1 ? qsTr("Clean") : /*: A button: scans again. */ qsTranslate("Shared", "Re-scan")
    readonly property string confirmTitle: qsTranslate("Shared", "Move %n item(s) to the Trash?", "", model.selectedCount)
    readonly property string confirmButtonText: qsTranslate("Shared", "Move %1 to Trash").arg(DisplayText.byteCount(model.selectedBytes))
    readonly property string undoTitle: qsTranslate("Shared", "Freed %1").arg(model.lastReportFreed)
    readonly property string undoSubtitle: qsTranslate("Shared", "%n item(s) in Trash", "", model.lastReportCount)

    readonly property alias scroll: scroll
    readonly property alias banner: bannerLoader
    readonly property alias ring: ring
    readonly property alias headlineText: headlineText
    readonly property alias subheadText: subheadText
    readonly property alias rescanButton: rescanButton
    readonly property alias content: resultsLoader
    readonly property alias glance: glance
    readonly property alias recommendations: recommendations
    readonly property alias explore: explore
    readonly property alias bottomBar: bottomBar
    readonly property alias actionButton: actionButton
    readonly property alias undoBar: undoLoader
    readonly property alias cleanConfirm: cleanConfirm
    readonly property alias failureAlert: failureAlert
    readonly property alias celebration: celebration

    // The circular button: with something selected it asks for confirmation unless a clean runs, with
    // nothing selected it scans while it is shown. Both are decided when it is pressed, so a press whose
    // label went stale does nothing.
    function pressActionButton() {
        if (model.selectedCount >= 1) {
            if (!model.isCleaning)
                model.showConfirm = true
            return
        }
        if (actionButtonShown)
            model.scan()
    }

    // What the page does when it appears: the first scan while the model is idle, and fresh health and
    // definitions figures.
    function appear() {
        if (phase === 0)
            model.scan()
        health.refresh()
        malware.loadDefsStatus()
    }

    // The page goes out of view: a celebration under way ends with it.
    function disappear() {
        celebration.active = false
    }

    Component.onCompleted: {
        Qt.callLater(placeScrollEnd)
        if (firstFrame === null || firstFrame.shown)
            appear()
    }
    Connections {
        target: screen.firstFrame
        function onShownChanged() {
            screen.appear()
        }
    }
    Connections {
        target: screen.activity
        enabled: screen.visible
        function onBecameActive() {
            screen.model.refreshFullDiskAccess()
            screen.health.refresh()
        }
    }
    Connections {
        target: screen.model
        enabled: screen.visible
        function onCleanCompletionsChanged() {
            celebration.active = true
        }
    }

    FocusFollower {
        page: screen
        work: screen.model.restoring ? "undo" : screen.model.isCleaning ? "clean" : screen.phase === 1 ? "scan" : ""
        targets: ({
            scan: ["circularButton", "undoButton", "rescanButton"],
            clean: ["undoButton", "circularButton", "rescanButton"],
            undo: ["circularButton", "undoButton", "rescanButton"]
        })
        results: ({
            scan: SpokenNote.list([screen.headline, screen.subhead]),
            undo: screen.model.restoredNote,
            clean: screen.model.hasLastReport && !screen.cleanedEverything
                   ? SpokenNote.list([screen.undoTitle, screen.undoSubtitle])
                   : SpokenNote.list([screen.headline, screen.subhead])
        })
    }

    // The bottom of the last line that fits whole in `room` pixels of the page at rest: a cut that lies
    // inside no visible text of `item` (whose top lies `top` below the scroll's content).
    function restingCut(item, top, room) {
        let cut = room
        const spans = []
        const collect = (each, y) => {
            if (!each.visible || each.opacity <= 0)
                return
            if (each.lineCount !== undefined && each.textFormat !== undefined && each.height > 0)
                spans.push([y, y + each.height])
            const children = each.children
            for (let i = 0; i < children.length; ++i)
                collect(children[i], y + children[i].y)
        }
        collect(item, top)
        // A text across the cut moves it up to the text's top, which may lie inside another.
        for (let moved = true; moved;) {
            moved = false
            for (let i = 0; i < spans.length; ++i) {
                if (spans[i][0] < cut && spans[i][1] > cut) {
                    cut = spans[i][0]
                    moved = true
                }
            }
        }
        return cut > 0 ? cut : room
    }

    // Ends the scroll at the resting cut above the bottom bar. Set, not bound: a binding over every
    // text's place is re-evaluated while Qt 6.4 builds the page and crashes in its property notifier.
    function placeScrollEnd() {
        scroll.height = restingCut(page, page.y, bottomBar.y)
    }

    // Whatever moves the page's lines or the bottom bar places the end again, once the layouts settled.
    Connections {
        target: page
        function onImplicitHeightChanged() { Qt.callLater(screen.placeScrollEnd) }
        function onWidthChanged() { Qt.callLater(screen.placeScrollEnd) }
    }
    Connections {
        target: bottomBar
        function onYChanged() { Qt.callLater(screen.placeScrollEnd) }
    }

    // The scroll ends above the bottom bar, so the circular button and the undo bar never lie over a
    // text of the page, and at rest it ends below a whole line, never across one: the space above the
    // button shows the page's last line whole, or no part of it.
    Flickable {
        id: scroll
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: bottomBar.y
        clip: true
        contentWidth: width
        contentHeight: page.implicitHeight + page.anchors.topMargin + page.anchors.bottomMargin
        boundsBehavior: Flickable.StopAtBounds

        T.ScrollBar.vertical: PageScrollBar {}

        ColumnLayout {
            id: page
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 24
            spacing: 22

            Loader {
                id: bannerLoader
                objectName: "banner"
                Layout.fillWidth: true
                visible: active
                active: !screen.model.fullDiskAccessGranted
                sourceComponent: FullDiskAccessBanner {
                    objectName: "fullDiskAccessBanner"
                    message: qsTr("Quillmere scans only what your user may read, so folders closed to it are left out of this scan.")
                }
            }

            // ---- hero ----
            RowLayout {
                objectName: "hero"
                Layout.fillWidth: true
                spacing: 24

                ScanRing {
                    id: ring
                    objectName: "scanRing"
                    Layout.preferredWidth: 150
                    Layout.preferredHeight: 150
                    Layout.alignment: Qt.AlignVCenter
                    progress: screen.hasResults ? 1 : screen.model.scanProgress
                    lineWidth: 12
                    centerLead: screen.ringLead
                    centerTitle: screen.ringTitle
                    centerSubtitle: screen.ringSubtitle
                    isScanning: !screen.hasResults
                }
                // A plain column, so a wrapped sub-headline always counts with its current height.
                Column {
                    id: heroTexts
                    Layout.alignment: Qt.AlignVCenter
                    Layout.fillWidth: true
                    spacing: 10

                    TextLabel {
                        id: headlineText
                        objectName: "headline"
                        width: heroTexts.width
                        text: screen.headline
                        textFormat: Text.PlainText
                        font: Typo.screenTitle
                        color: Design.Palette.textPrimary
                    }
                    TextLabel {
                        id: subheadText
                        objectName: "subhead"
                        width: heroTexts.width
                        text: screen.subhead
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Typo.body
                        color: Design.Palette.textSecondary
                    }
                    // 4 more above the button.
                    Item {
                        anchors.left: parent.left
                        implicitWidth: rescanButton.implicitWidth
                        implicitHeight: rescanButton.implicitHeight + 4
                        width: implicitWidth
                        height: implicitHeight

                        QuillmereButtonStyle {
                            id: rescanButton
                            objectName: "rescanButton"
                            y: 4
                            kind: QuillmereButtonStyle.Secondary
                            text: /*: A button: scans again. */ qsTranslate("Shared", "Re-scan")
                            symbol: "arrow.clockwise"
                            enabled: screen.hasResults && !screen.model.isCleaning
                            onClicked: screen.model.scan()
                        }
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
            }

            // ---- results ----
            Loader {
                id: resultsLoader
                objectName: "content"
                Layout.fillWidth: true
                visible: active
                active: screen.hasResults
                sourceComponent: screen.hasCategories ? categoryGrid
                                 : screen.model.didCleanEverything ? cleanedState : tidyState
            }

            SmartScanGlanceSection {
                id: glance
                objectName: "glanceSection"
                Layout.fillWidth: true
                health: screen.health
            }
            SmartScanRecommendationsSection {
                id: recommendations
                objectName: "recommendationsSection"
                Layout.fillWidth: true
                health: screen.health
                navigate: screen.navigate
            }
            SmartScanExploreSection {
                id: explore
                objectName: "exploreSection"
                Layout.fillWidth: true
                disk: screen.disk
                largeFiles: screen.largeFiles
                duplicates: screen.duplicates
                cloud: screen.cloud
                malware: screen.malware
                navigate: screen.navigate
            }
        }
    }

    // ---- bottom bar: the circular button above the undo bar, below the scroll ----
    ColumnLayout {
        id: bottomBar
        objectName: "bottomBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 0

        // Kept while hidden, so a press that arrives after its label went stale meets the re-check.
        CircularGlowButtonStyle {
            id: actionButton
            objectName: "circularButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 24
            visible: screen.actionButtonShown
            tint: screen.buttonTint
            diameter: 92
            text: screen.actionButtonLabel
            onClicked: screen.pressActionButton()
        }
        Loader {
            id: undoLoader
            objectName: "undoBar"
            Layout.fillWidth: true
            visible: active
            active: screen.model.hasLastReport
            sourceComponent: CleanActionBar {
                objectName: "undoActionBar"
                title: screen.undoTitle
                subtitle: screen.undoSubtitle

                QuillmereButtonStyle {
                    objectName: "undoButton"
                    Layout.alignment: Qt.AlignVCenter
                    kind: QuillmereButtonStyle.Secondary
                    text: /*: A button: puts back what the last removal moved to the Trash. */ qsTranslate("Shared", "Undo")
                    symbol: "arrow.uturn.backward"
                    enabled: screen.model.canUndo
                    onClicked: screen.model.undoLast()
                }
                T.AbstractButton {
                    id: dismissButton
                    Accessible.onPressAction: clicked()
                    FocusRing {}
                    objectName: "dismissUndoButton"
                    Layout.alignment: Qt.AlignVCenter
                    hoverEnabled: true
                    padding: 4
                    implicitWidth: implicitContentWidth + leftPadding + rightPadding
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    Accessible.name: /*: A button: puts away the offer to undo; what was moved stays in the Trash. */ qsTranslate("Shared", "Dismiss")
                    contentItem: SymbolImage {
                        name: "xmark"
                        size: Typo.pixelSize(Typo.captionMedium)
                        color: Design.Palette.textSecondary
                    }
                    onClicked: screen.model.dismissUndo()

                    HelpTip {
                        text: qsTranslate("Shared", "Dismiss (the items stay in the Trash)")
                        visible: dismissButton.hovered
                    }
                }
            }
        }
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
        title: screen.confirmTitle
        message: qsTranslate("Shared", "Items go to the Trash and can be restored. Nothing is permanently deleted.")
        destructiveText: screen.confirmButtonText
        onConfirmed: screen.model.confirmClean()
        onDismissed: if (screen.visible) screen.model.showConfirm = false
    }

    // ---- results states ----

    Component {
        id: categoryGrid
        Grid {
            id: grid
            objectName: "categoryGrid"

            // Adaptive columns of at least 158, 12 apart.
            readonly property real minimumCardWidth: 158
            readonly property real cardWidth: (width - (columns - 1) * columnSpacing) / columns
            // The categories by id, and the ids in order as a list model, so a card keeps its identity
            // (and does not rise again) while its category changes.
            property var byId: ({})
            readonly property alias cards: cardRepeater

            function sync() {
                const categories = screen.model.categories
                const lookup = {}
                const ids = []
                for (let i = 0; i < categories.length; ++i) {
                    lookup[categories[i].id] = categories[i]
                    ids.push(String(categories[i].id))
                }
                byId = lookup
                for (let i = cardIds.count - 1; i >= 0; --i) {
                    if (ids.indexOf(cardIds.get(i).cid) < 0)
                        cardIds.remove(i)
                }
                for (let i = 0; i < ids.length; ++i) {
                    if (i < cardIds.count && cardIds.get(i).cid === ids[i])
                        continue
                    let found = -1
                    for (let j = i + 1; j < cardIds.count; ++j) {
                        if (cardIds.get(j).cid === ids[i]) {
                            found = j
                            break
                        }
                    }
                    if (found >= 0)
                        cardIds.move(found, i, 1)
                    else
                        cardIds.insert(i, { cid: ids[i] })
                }
            }

            columns: Math.max(1, Math.floor((width + columnSpacing) / (minimumCardWidth + columnSpacing)))
            columnSpacing: 12
            rowSpacing: 12

            ListModel { id: cardIds }
            Connections {
                target: screen.model
                function onCategoriesChanged() {
                    grid.sync()
                }
            }
            Component.onCompleted: sync()

            Repeater {
                id: cardRepeater
                model: cardIds

                CategoryCardView {
                    id: card
                    required property string cid
                    required property int index
                    objectName: "categoryCard:" + cid
                    width: grid.cardWidth
                    category: grid.byId[cid] !== undefined ? grid.byId[cid] : ({})
                    onToggle: screen.model.toggleCategory(cid)

                    AppearLift {
                        index: Math.max(card.index, 0)
                    }
                }
            }
        }
    }

    Component {
        id: cleanedState
        EmptyStateView {
            objectName: "cleanedState"
            icon: "sparkles"
            title: qsTr("All moved to the Trash")
            // The Undo it points to is below only while the offer stands.
            message: screen.model.hasLastReport
                     ? qsTr("Everything found in this scan was cleaned. Use Undo below if you didn't mean to.")
                     : qsTr("Everything found in this scan was cleaned.")
            tint: Design.Palette.success
        }
    }

    Component {
        id: tidyState
        EmptyStateView {
            objectName: "tidyState"
            icon: "checkmark.seal.fill"
            title: qsTr("Your computer is tidy")
            message: qsTr("No reclaimable junk found in caches, logs or saved state.")
            tint: Design.Palette.success
        }
    }
}
