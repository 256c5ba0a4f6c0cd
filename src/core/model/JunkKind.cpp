/*
 * Maps each junk kind to the name it is stored under, its translated title and its translated help
 * sentence, and names the kinds the smart scan takes. `fromRaw` inverts `toRaw` by trying every
 * kind in `all`, so a new kind needs a case in each switch and an entry in `all` before its stored
 * name can be read back.
 */
#include "core/model/JunkKind.h"

#include <QCoreApplication>

namespace qm::JunkKinds {

QString toRaw(JunkKind kind)
{
    switch (kind) {
    case JunkKind::userCaches:
        return QStringLiteral("userCaches");
    case JunkKind::logs:
        return QStringLiteral("logs");
    case JunkKind::savedState:
        return QStringLiteral("savedState");
    case JunkKind::developerCaches:
        return QStringLiteral("developerCaches");
    case JunkKind::appLeftovers:
        return QStringLiteral("appLeftovers");
    }
    // Every case above returns, so only a value outside the enumeration gets here.
    Q_UNREACHABLE();
}

std::optional<JunkKind> fromRaw(const QString& raw)
{
    // A linear, case-sensitive search of the five kinds: "logs" gives logs, while "Logs" gives
    // nothing.
    for (JunkKind kind : all) {
        if (toRaw(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

// Each title is looked up in the installed catalogues on every call, so it follows whichever
// language is loaded at that moment.
QString title(JunkKind kind)
{
    switch (kind) {
    case JunkKind::userCaches:
        // Titles stand in the "JunkKind" context, unlike the help sentences below.
        return QCoreApplication::translate("JunkKind", "User Caches");
    case JunkKind::logs:
        return QCoreApplication::translate("JunkKind", "Application Logs");
    case JunkKind::savedState:
        return QCoreApplication::translate("JunkKind", "Saved App State");
    case JunkKind::developerCaches:
        return QCoreApplication::translate("JunkKind", "Developer Caches");
    case JunkKind::appLeftovers:
        return QCoreApplication::translate("JunkKind", "App Leftovers");
    }
    Q_UNREACHABLE();
}

QString help(JunkKind kind)
{
    // One message each wherever the help shows, so they stand in the shared context.
    switch (kind) {
    case JunkKind::userCaches:
        return QCoreApplication::translate(
            "Shared", "Per-app cache files. Apps rebuild these automatically on next launch.");
    case JunkKind::logs:
        return QCoreApplication::translate(
            "Shared", "Diagnostic logs written by apps. Safe to remove; not needed for normal use.");
    case JunkKind::savedState:
        return QCoreApplication::translate("Shared",
                                           "Saved window/state data apps recreate when you reopen them.");
    case JunkKind::developerCaches:
        return QCoreApplication::translate(
            "Shared", "Package-manager and build-tool caches (npm, pnpm, Yarn, Gradle, Maven, Go, Cargo) and "
                      "downloaded models (Hugging Face, PyTorch, Whisper, GPT4All). Rebuilt or re-downloaded "
                      "on demand \u2014 the next build is slower.");
    case JunkKind::appLeftovers:
        return QCoreApplication::translate(
            "Shared",
            "Settings, support files and Flatpak data folders still on disk for apps that are no "
            "longer installed and haven't been written to in 60 days. Off by default: unlike caches, "
            "nothing rebuilds these, so reinstalling the app later starts it fresh.");
    }
    Q_UNREACHABLE();
}

std::vector<JunkKind> smartScanKinds()
{
    // Developer caches and app leftovers are left out of this list.
    return {JunkKind::userCaches, JunkKind::logs, JunkKind::savedState};
}

} // namespace qm::JunkKinds
