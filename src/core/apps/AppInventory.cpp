/*
 * Implements the inventory of installed applications. Listing and package measuring go through the
 * DesktopAppScanner it holds, while other folders are sized by the stored Sizer, which
 * boundedSizer builds over a BoundedSizer. The static helpers each take an inventory by value and
 * return the next one. A refresh runs knownSizes on the old list and then keepingSizes on the new
 * one. A prune runs missing with one existence test, then pruned with a second look that spares
 * entries put back in the meantime.
 */
#include "core/apps/AppInventory.h"

#include "core/cleaning/BoundedSizer.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace qm {

AppInventory::Sizer AppInventory::boundedSizer()
{
    // The lambda owns the BoundedSizer it captures, so every returned Sizer carries its own sizer
    // and depends on no outside object.
    return [sizer = BoundedSizer()](const Path& of, const std::vector<Path>& excluding, qint64 nodeLimit,
                                    bool flagCapAsIncomplete, double deadline, CoverageFlag* coverage,
                                    std::stop_token stop) {
        return sizer.size(of, excluding, nodeLimit, flagCapAsIncomplete, deadline, coverage, std::move(stop));
    };
}

AppInventory::AppInventory(DesktopAppScanner desktop, Sizer sizer)
    : m_desktop(std::move(desktop)), m_sizer(std::move(sizer))
{}

AppScanner::Listing AppInventory::list() const
{
    return m_desktop.listApps();
}

qint64 AppInventory::measure(const InstalledApp& app, std::stop_token stop) const
{
    // A Debian package is measured by its installed files through the scanner, using a fresh
    // BoundedSizer; m_sizer is not used for it.
    if (app.origin == AppOrigin::debianPackage)
        return m_desktop.measure(app, BoundedSizer(), std::move(stop));
    qint64 total = 0;
    for (const Path& root : app.sizeRoots)
        total += m_sizer(root, {}, kSizeNodeLimit, false, kSizeDeadlineSeconds, nullptr, stop);
    return total;
}

AppInventory::Sizes AppInventory::knownSizes(const std::vector<InstalledApp>& apps)
{
    Sizes known;
    // try_emplace leaves an id that is already present untouched, which is why the first of
    // duplicate entries wins.
    for (const InstalledApp& app : apps)
        known.try_emplace(app.id(), app.sizeBytes);
    return known;
}

std::vector<InstalledApp> AppInventory::keepingSizes(std::vector<InstalledApp> listed, const Sizes& known)
{
    for (InstalledApp& app : listed) {
        if (app.sizeBytes != 0)
            continue;
        const auto size = known.find(app.id());
        // Only a positive remembered size is copied in; a stored 0 means unmeasured and would
        // change nothing.
        if (size != known.end() && size->second > 0)
            app.sizeBytes = size->second;
    }
    return listed;
}

std::vector<InstalledApp> AppInventory::withSizes(std::vector<InstalledApp> apps, const Sizes& measured)
{
    for (InstalledApp& app : apps) {
        const auto size = measured.find(app.id());
        if (size != measured.end())
            app.sizeBytes = size->second;
    }
    return apps;
}

std::vector<InstalledApp> AppInventory::without(std::vector<InstalledApp> apps, const std::string& id)
{
    std::erase_if(apps, [&](const InstalledApp& app) { return app.id() == id; });
    return apps;
}

bool AppInventory::stillThere(const FileSystem& fileSystem, const Path& path)
{
    const auto status = fileSystem.status(path);
    if (status)
        return true;
    // Only ENOENT and ENOTDIR count as gone; any other error, such as a denial, keeps the
    // application listed.
    return !status.error().isPosix(ENOENT) && !status.error().isPosix(ENOTDIR);
}

std::set<std::string> AppInventory::missing(const std::vector<InstalledApp>& apps,
                                            const std::function<bool(const Path&)>& exists)
{
    std::set<std::string> gone;
    for (const InstalledApp& app : apps) {
        if (!exists(app.url))
            gone.insert(app.id());
    }
    return gone;
}

std::optional<std::vector<InstalledApp>> AppInventory::pruned(std::vector<InstalledApp> apps,
                                                              const std::set<std::string>& gone,
                                                              const std::function<bool(const Path&)>& exists)
{
    // The && short-circuits, so exists is called only for ids in gone, and an id whose bundle has
    // reappeared survives.
    const auto removed = std::erase_if(
        apps, [&](const InstalledApp& app) { return gone.contains(app.id()) && !exists(app.url); });
    // A zero count gives nullopt rather than an unchanged copy of the list.
    if (removed == 0)
        return std::nullopt;
    return apps;
}

const InstalledApp* AppInventory::find(const std::vector<InstalledApp>& apps, const std::string& id)
{
    const auto found =
        std::find_if(apps.begin(), apps.end(), [&](const InstalledApp& app) { return app.id() == id; });
    // The pointer points into apps and stays valid only while that vector is not modified.
    return found == apps.end() ? nullptr : &*found;
}

} // namespace qm
