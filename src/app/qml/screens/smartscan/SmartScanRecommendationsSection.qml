import QtQuick
import QtQuick.Layouts
import Quillmere.App
import Quillmere.Design
import Quillmere.Design as Design
import Quillmere.Screens

// The recommendations section of the Smart Scan home: absent until the health model's first
// assessment, then the header "Recommended for you" over the open issues (warnings and critical ones
// not dismissed, in assessment order, without those that lead to Smart Scan itself) as cards, or the
// all-clear row when none is open and the malware scan holds no open findings. A card's button opens the module its target names; one that leads
// nowhere is dismissed in the health model instead, and its card fades out.
ColumnLayout {
    id: section

    required property MacHealthViewModel health
    // Takes a module id and, optionally, the tab to open it on, and selects that module.
    required property var navigate

    readonly property var listed: health.visibleIssues.filter(rec => rec.target !== "smartScan")
    readonly property alias list: cards
    readonly property alias allClear: allClearRow

    // The action of a recommendation's button.
    function handle(rec) {
        if (rec.target === "none") {
            health.dismiss(rec.id)
            return
        }
        HealthTargetPlaces.open(rec.target, navigate)
    }

    visible: health.hasResult
    spacing: 12

    SectionHeader {
        Layout.fillWidth: true
        title: qsTr("Recommended for you")
    }
    HealthRecommendationList {
        id: cards
        objectName: "recommendationList"
        Layout.fillWidth: true
        visible: section.listed.length > 0
        recommendations: section.listed
        onActivated: rec => section.handle(rec)
    }
    RowLayout {
        id: allClearRow
        objectName: "allClearRow"
        Layout.alignment: Qt.AlignHCenter
        // No all-clear while the malware scan's findings are still open.
        visible: section.listed.length === 0 && !section.health.malwareFindingsOpen
        spacing: 8

        SymbolImage {
            objectName: "allClearSymbol"
            Layout.alignment: Qt.AlignVCenter
            name: "checkmark.circle.fill"
            size: Typo.pixelSize(Typo.body)
            color: HealthSeverityStyle.goodColor
        }
        TextLabel {
            objectName: "allClearText"
            Layout.alignment: Qt.AlignVCenter
            text: qsTr("You're all caught up \u2014 no issues need fixing.")
            textFormat: Text.PlainText
            font: Typo.body
            color: Design.Palette.textSecondary
        }
    }
}
