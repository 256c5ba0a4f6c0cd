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
    Q_UNREACHABLE();
}

std::optional<JunkKind> fromRaw(const QString& raw)
{
    for (JunkKind kind : all) {
        if (toRaw(kind) == raw)
            return kind;
    }
    return std::nullopt;
}

QString title(JunkKind kind)
{
    switch (kind) {
    case JunkKind::userCaches:
        //: A junk category: the applications' caches in the home folder.
        return QCoreApplication::translate("JunkKind", "User Caches");
    case JunkKind::logs:
        //: A junk category: log files the applications wrote.
        return QCoreApplication::translate("JunkKind", "Application Logs");
    case JunkKind::savedState:
        return QCoreApplication::translate("JunkKind", "Saved App State");
    case JunkKind::developerCaches:
        //: A junk category: caches of build tools and package managers.
        return QCoreApplication::translate("JunkKind", "Developer Caches");
    case JunkKind::appLeftovers:
        //: A junk category: files left behind by applications that are no longer installed.
        return QCoreApplication::translate("JunkKind", "App Leftovers");
    }
    Q_UNREACHABLE();
}

std::vector<JunkKind> smartScanKinds()
{
    return {JunkKind::userCaches, JunkKind::logs, JunkKind::savedState};
}

} // namespace qm::JunkKinds
