import QtQuick
import QtQuick.Layouts
import Quillmere.App
import Quillmere.Design

// The glance section of the Smart Scan home: the header "Your computer at a glance" over a row of four
// metric tiles, 12 apart, in equal shares: Storage, Memory and Battery from the health model's last
// readings and Health from its last assessment. Until the first assessment the Storage and Health
// captions say "Checking…"; a disk that could not be read then says so. It reads the model only.
ColumnLayout {
    id: section

    required property MacHealthViewModel health

    readonly property bool assessed: health.hasResult
    readonly property string storageCaption: health.storageTotalBytes >= 1
                                             //: The disk's used space of its size: "120 GB of 500 GB".
                                             ? DisplayText.fill(qsTranslate("Shared", "%1 of %2"), [DisplayText.byteCount(health.storageUsedBytes), DisplayText.byteCount(health.storageTotalBytes)])
                                             : assessed ? qsTranslate("Shared", "Couldn't read disk") : qsTranslate("Shared", "Checking\u2026")
    readonly property string healthValue: assessed ? String(health.score) : "\u2014"
    readonly property string healthCaption: assessed ? health.displayRating : qsTranslate("Shared", "Checking\u2026")
    readonly property int healthSeverity: assessed ? health.displaySeverity : HealthSeverityStyle.unknown

    spacing: 12

    SectionHeader {
        Layout.fillWidth: true
        title: qsTr("Your computer at a glance")
    }
    RowLayout {
        objectName: "glanceRow"
        Layout.fillWidth: true
        spacing: 12

        HealthMetricTile {
            objectName: "glanceStorage"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            icon: "internaldrive"
            //: A tile's title: the disk's space.
            title: qsTranslate("Shared", "Storage")
            value: section.health.storageValue
            caption: section.storageCaption
            severity: section.health.storageSeverity
        }
        HealthMetricTile {
            objectName: "glanceMemory"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            icon: "memorychip"
            title: qsTranslate("Shared", "Memory")
            value: section.health.memoryValue
            caption: section.health.memoryCaption
            severity: section.health.memorySeverity
        }
        HealthMetricTile {
            objectName: "glanceBattery"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            icon: "battery.100"
            //: A tile's title: the battery's health.
            title: qsTranslate("Shared", "Battery")
            value: section.health.batteryValue
            caption: section.health.batteryCaption
            severity: section.health.batterySeverity
        }
        HealthMetricTile {
            objectName: "glanceHealth"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            icon: "heart.text.square"
            //: A tile's title: the computer's health score.
            title: qsTr("Health")
            value: section.healthValue
            caption: section.healthCaption
            severity: section.healthSeverity
        }
    }
}
