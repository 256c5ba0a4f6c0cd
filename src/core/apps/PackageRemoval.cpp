/*
 * Derives an application's software-centre address, removal command and package name from its
 * origin and its ids. Each function reads only the fields of the value it is given. Each returns
 * an empty string when it has nothing to offer.
 */
#include "core/apps/PackageRemoval.h"

#include "core/packages/SnapPackages.h"

#include <QLatin1Char>

namespace qm::PackageRemoval {

QString softwareCentreUrl(const InstalledApp& app)
{
    if (!app.packageManaged())
        return {};
    if (app.origin == AppOrigin::snap)
        return SnapPackages::isValidName(app.snapName) ? QStringLiteral("snap://") + app.snapName : QString();
    QString id = app.flatpakId.isEmpty() ? app.desktopId : app.flatpakId;
    if (id.isEmpty())
        return {};
    // A desktop id with fewer than two dots, such as "gedit" or "org.gedit", gets ".desktop"
    // appended, while "org.gnome.gedit" stays as it is. Flatpak ids never get the suffix.
    if (app.flatpakId.isEmpty() && id.count(QLatin1Char('.')) < 2)
        id += QStringLiteral(".desktop");
    return QStringLiteral("appstream://") + id;
}

QString removalCommand(const InstalledApp& app)
{
    switch (app.origin) {
    case AppOrigin::debianPackage:
        return QStringLiteral("sudo apt remove ") + app.packageName;
    case AppOrigin::userFlatpak:
        return QStringLiteral("flatpak uninstall --user ") + app.flatpakId;
    case AppOrigin::systemFlatpak:
        return QStringLiteral("flatpak uninstall ") + app.flatpakId;
    case AppOrigin::snap:
        // The name goes to a tool: only one snap itself would accept.
        return SnapPackages::isValidName(app.snapName) ? QStringLiteral("snap remove ") + app.snapName
                                                       : QString();
    default:
        return {};
    }
}

QString packageName(const InstalledApp& app)
{
    return !app.packageName.isEmpty() ? app.packageName
           : !app.flatpakId.isEmpty() ? app.flatpakId
                                      : app.snapName;
}

} // namespace qm::PackageRemoval
