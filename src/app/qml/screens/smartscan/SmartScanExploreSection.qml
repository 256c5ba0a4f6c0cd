import QtQuick
import QtQuick.Layouts
import Quillmere.App
import Quillmere.Design

// The Explore section of the Smart Scan home: the header "Explore" over a grid of four cards that
// describe and open the Disk, Files, Protection and Cloud Cleanup modules, 12 apart, each at least 230
// wide (room for every subtitle on its two lines), four to a row where four fit, else two, else one, so
// no row is left with a lone card. Each card's
// subtitle follows the models it reads as they publish, whichever page started their work; the
// section only reads them and navigates.
ColumnLayout {
    id: section

    required property DiskViewModel disk
    required property LargeFilesViewModel largeFiles
    required property DuplicatesViewModel duplicates
    required property CloudCleanupViewModel cloud
    required property MalwareViewModel malware
    // Takes a module id and selects that module.
    required property var navigate

    readonly property real minimumCardWidth: 230
    readonly property real gridSpacing: 12
    readonly property int columns: {
        const fit = Math.floor((width + gridSpacing) / (minimumCardWidth + gridSpacing))
        return fit >= 4 ? 4 : fit >= 2 ? 2 : 1
    }
    readonly property real cardWidth: (width - (columns - 1) * gridSpacing) / columns

    // The subtitles, as the cards show them.
    readonly property string diskSubtitle: disk.hasReport
                                           ? DisplayText.fill(qsTranslate("Shared", "%1 of %2 used"), [DisplayText.byteCount(disk.totalUsed), DisplayText.byteCount(disk.total)])
                                           : qsTr("See what's filling your disk")
    readonly property string filesSubtitle: largeFiles.fileCount >= 1 ? qsTr("%n large file(s) found", "", largeFiles.fileCount)
                                            : duplicates.totalWasted >= 1 ? qsTr("%1 in duplicate copies").arg(DisplayText.byteCount(duplicates.totalWasted))
                                            : qsTr("Find large files and duplicate copies")
    readonly property string protectionSubtitle: {
        // The malware model's phase: 0 idle, 1 scanning, 2 results.
        if (malware.phase !== 2)
            return malware.defsSummary
        const count = malware.findings.length
        return count === 0 ? qsTr("No threats found \u00b7 %1").arg(malware.defsSummary)
             : qsTr("%n item(s) flagged", "", count)
    }
    readonly property string cloudSubtitle: {
        switch (cloud.phaseName) {
        case "unavailable": return qsTr("No cloud drive set up")
        case "results": return qsTr("%1 stored locally").arg(DisplayText.byteCount(cloud.totalLocal))
        }
        return qsTr("Free up space used by cloud files")
    }

    readonly property alias grid: grid

    spacing: 12

    SectionHeader {
        Layout.fillWidth: true
        //: A section title: cards that lead to other modules.
        title: qsTr("Explore")
    }
    Grid {
        id: grid
        objectName: "exploreGrid"
        Layout.fillWidth: true
        columns: section.columns
        columnSpacing: section.gridSpacing
        rowSpacing: 12

        ExploreCard {
            objectName: "exploreCard:Disk"
            width: section.cardWidth
            module: "Disk"
            title: "Disk"
            subtitle: section.diskSubtitle
            onAction: section.navigate("Disk")
        }
        ExploreCard {
            objectName: "exploreCard:Files"
            width: section.cardWidth
            module: "Files"
            title: "Files"
            subtitle: section.filesSubtitle
            onAction: section.navigate("Files")
        }
        ExploreCard {
            objectName: "exploreCard:Protection"
            width: section.cardWidth
            module: "Protection"
            title: "Protection"
            subtitle: section.protectionSubtitle
            onAction: section.navigate("Protection")
        }
        ExploreCard {
            objectName: "exploreCard:Cloud Cleanup"
            width: section.cardWidth
            module: "Cloud Cleanup"
            title: "Cloud Cleanup"
            subtitle: section.cloudSubtitle
            onAction: section.navigate("Cloud Cleanup")
        }
    }
}
