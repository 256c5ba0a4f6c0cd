pragma Singleton
import QtQuick

// The symbol and the help sentence of each junk kind, by the kind's raw value, as the Cleanup cards and
// Smart Scan's category sections show them. The help sentences are messages of the shared context, one
// message each wherever they show.
QtObject {
    readonly property var kinds: ({
        userCaches: {
            icon: "internaldrive",
            help: qsTranslate("Shared", "Per-app cache files. Apps rebuild these automatically on next launch.")
        },
        logs: {
            icon: "doc.text",
            help: qsTranslate("Shared", "Diagnostic logs written by apps. Safe to remove; not needed for normal use.")
        },
        savedState: {
            icon: "macwindow",
            help: qsTranslate("Shared", "Saved window/state data apps recreate when you reopen them.")
        },
        developerCaches: {
            icon: "hammer",
            help: qsTranslate("Shared", "Package-manager and build-tool caches (npm, pnpm, Yarn, Gradle, Maven, Go, Cargo) and downloaded models (Hugging Face, PyTorch, Whisper, GPT4All). Rebuilt or re-downloaded on demand \u2014 the next build is slower.")
        },
        appLeftovers: {
            icon: "archivebox",
            help: qsTranslate("Shared", "Settings, support files and Flatpak data folders still on disk for apps that are no longer installed and haven't been written to in 60 days. Off by default: unlike caches, nothing rebuilds these, so reinstalling the app later starts it fresh.")
        }
    })
}
