pragma Singleton
import QtQuick

// The symbol of each junk kind, by the kind's raw value, as the Cleanup cards and Smart Scan's category
// sections show them (the kinds' titles and help sentences are the engine's: DisplayText).
QtObject {
    readonly property var kinds: ({
        userCaches: {
            icon: "internaldrive"
        },
        logs: {
            icon: "doc.text"
        },
        savedState: {
            icon: "macwindow"
        },
        developerCaches: {
            icon: "hammer"
        },
        appLeftovers: {
            icon: "archivebox"
        }
    })
}
