pragma Singleton
import QtQuick
import Quillmere.App

// Where a health recommendation's target leads: the module it opens and, for the malware scan's
// findings, the tab of that module. System Health and the Smart Scan home open their cards through it.
QtObject {
    // The module each target leads to ("none" leads nowhere).
    readonly property var modules: ({
        smartScan: "Smart Scan",
        cleanup: "Cleanup",
        performance: "Performance",
        battery: "Battery",
        files: "Files",
        malware: "Protection"
    })
    // The tab a target opens its module on; a target not named here opens the module's own first tab.
    readonly property var tabs: ({
        malware: ProtectionTab.malware
    })

    // Opens `target`'s module (and tab) through `navigate`, the root view's navigation function; a
    // target that leads nowhere does nothing.
    function open(target, navigate) {
        const module = modules[target]
        if (module === undefined)
            return
        const tab = tabs[target]
        if (tab !== undefined)
            navigate(module, tab)
        else
            navigate(module)
    }
}
