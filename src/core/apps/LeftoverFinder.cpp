#include "core/apps/LeftoverFinder.h"

#include "core/apps/AppMatch.h"
#include "core/apps/DesktopAppScanner.h"
#include "core/apps/InventoryAppLocator.h"
#include "core/browsers/BrowserTable.h"
#include "core/cleaning/RootFolders.h"
#include "platform/SystemClock.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace qm {
namespace {

// The labels of the search roots that more than one search names.
QString configLabel()
{
    //: Where a leftover was found: the folder applications keep their settings in.
    return QCoreApplication::translate("LeftoverFinder", "Config");
}

QString dataLabel()
{
    //: Where a leftover was found: the folder applications keep their data in.
    return QCoreApplication::translate("LeftoverFinder", "Data");
}

QString flatpakDataLabel()
{
    //: Where a leftover was found: the folder Flatpak applications keep their data in.
    return QCoreApplication::translate("LeftoverFinder", "Flatpak Data");
}

Path autostartFolder(const Places& places)
{
    return places.configHome() / "autostart";
}

bool isHidden(const Path& name)
{
    const std::string& text = name.native();
    return !text.empty() && text.front() == '.';
}

// The number of non-empty dot-separated parts of an identifier.
qsizetype partCount(const QString& identifier)
{
    return identifier.split(QLatin1Char('.'), Qt::SkipEmptyParts).size();
}

// Whether a lower-cased entry name is built around the lower-cased identifier `key`: equal to it or,
// for a key of three or more parts, "….<key>", "<key>.…" or "….<key>.…".
bool idMatches(const QString& lowerName, const QString& key)
{
    if (lowerName == key)
        return true;
    if (partCount(key) < 3)
        return false;
    const QString dotKey = QLatin1Char('.') + key;
    return lowerName.endsWith(dotKey) || lowerName.startsWith(key + QLatin1Char('.')) ||
           lowerName.contains(dotKey + QLatin1Char('.'));
}

// True when a longer installed identifier extending `lowerID` ("<lowerID>.…": a companion or another
// edition) claims the entry.
bool claimedByExtension(const QString& lowerName, const QString& lowerID,
                        const QStringList& installedBundleIDs)
{
    const QString prefix = lowerID + QLatin1Char('.');
    for (const QString& installed : installedBundleIDs) {
        const QString other = installed.toLower();
        if (other == lowerID || !other.startsWith(prefix))
            continue;
        if (lowerName == other || lowerName.startsWith(other + QLatin1Char('.')) ||
            idMatches(lowerName, other))
            return true;
    }
    return false;
}

// The name key in lower case, or empty when it may not be used: too short (fewer than four
// characters, counted in code points) or a generic word.
QString usableNameKey(const QString& nameKey)
{
    const QString lower = nameKey.toLower();
    if (lower.isEmpty() || lower.toUcs4().size() < 4 || AppMatch::genericNames().count(lower) != 0)
        return {};
    return lower;
}

// The name of the folder directly in `home` that holds `path`, or nothing when `path` is not below
// the home.
std::optional<std::string> topFolderInHome(const Path& path, const Path& home)
{
    const std::string prefix = home.native() + '/';
    const std::string& text = path.native();
    if (text.size() <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return text.substr(prefix.size(), text.find('/', prefix.size()) - prefix.size());
}

// The folders directly in the home that this platform or the desktop keeps for itself, whatever an
// application is called: the XDG homes, Flatpak's data, keys and certificates, an encrypted home's
// own, the user's folders.
std::set<QString> reservedHomeFolders(const Places& places)
{
    std::set<QString> out{QStringLiteral(".cache"),   QStringLiteral(".config"),  QStringLiteral(".local"),
                          QStringLiteral(".var"),     QStringLiteral(".ssh"),     QStringLiteral(".gnupg"),
                          QStringLiteral(".pki"),     QStringLiteral(".dbus"),    QStringLiteral(".gvfs"),
                          QStringLiteral(".icons"),   QStringLiteral(".themes"),  QStringLiteral(".fonts"),
                          QStringLiteral(".Private"), QStringLiteral(".ecryptfs")};
    std::vector<Path> kept{places.cacheHome(), places.configHome(), places.dataHome(), places.stateHome(),
                           places.flatpakAppData()};
    for (int which = 0; which <= int(Places::UserFolder::videos); ++which)
        kept.push_back(places.userFolder(Places::UserFolder(which)));
    for (const Path& folder : kept) {
        if (const auto top = topFolderInHome(folder, places.home()))
            out.insert(FileSystem::displayName(Path(*top)));
    }
    return out;
}

// The top-level entries of the data places that `app` keeps as a browser of the browser table installed
// natively: its profile and cache folders' tops in the config, cache, data and state homes
// ("~/.config/BraveSoftware", "~/.cache/mozilla") and in the home itself ("~/.mozilla"); none for any
// other application or a Flatpak (whose data lives in its sandbox).
std::vector<Path> browserFolders(const InstalledApp& app, const Places& places)
{
    std::vector<Path> out;
    if (!app.flatpakId.isEmpty() || !app.snapName.isEmpty() || app.programName.isEmpty())
        return out;
    const std::string program = app.programName.toStdString();
    for (const BrowserTable::Row& row : BrowserTable::rows()) {
        if (std::find(row.executables.begin(), row.executables.end(), program) == row.executables.end() &&
            std::find(row.commands.begin(), row.commands.end(), program) == row.commands.end())
            continue;
        const std::vector<BrowserTable::Install> installs = BrowserTable::installs(row, places);
        if (installs.empty())
            continue;
        for (const Path& folder : {installs.front().dataFolder, installs.front().cacheFolder}) {
            std::optional<Path> top;
            for (const Path& place :
                 {places.configHome(), places.cacheHome(), places.dataHome(), places.stateHome()}) {
                if (const auto name = topFolderInHome(folder, place)) {
                    top = place / *name;
                    break;
                }
            }
            if (!top) {
                if (const auto name = topFolderInHome(folder, places.home()); name && name->starts_with('.'))
                    top = places.home() / *name;
            }
            if (top && std::find(out.begin(), out.end(), *top) == out.end())
                out.push_back(*top);
        }
    }
    return out;
}

// The names, lower-cased, a folder directly in the home may carry as `app`'s data beside its
// identifiers: its program's, its window class ("StartupWMClass") and its icon's (an absolute icon by
// its file name without extension); never a launcher's (env, sh, java, …).
QStringList homeFolderNames(const InstalledApp& app)
{
    QString icon = app.iconName;
    if (icon.startsWith(QLatin1Char('/')))
        icon = QFileInfo(icon).completeBaseName();
    else if (icon.endsWith(QLatin1String(".png")) || icon.endsWith(QLatin1String(".svg")))
        icon.chop(4);
    QStringList out;
    for (const QString& name : {app.programName, app.windowClass, icon}) {
        const QString lower = name.toLower();
        if (!lower.isEmpty() && !lower.contains(QLatin1Char('/')) && !DesktopAppScanner::isLauncher(lower) &&
            !out.contains(lower))
            out.push_back(lower);
    }
    return out;
}

bool byBytesDescending(qint64 a, qint64 b)
{
    return a > b;
}

// The found items largest first, incomplete also when a measurement met a denial or its deadline.
LeftoverFinder::Found finished(LeftoverFinder::Found found, const CoverageFlag& coverage)
{
    std::stable_sort(
        found.items.begin(), found.items.end(),
        [](const LeftoverItem& a, const LeftoverItem& b) { return byBytesDescending(a.bytes, b.bytes); });
    found.incomplete = found.incomplete || coverage.hit();
    return found;
}

} // namespace

LeftoverItem LeftoverFinder::measured(const SearchRoot& root, const Path& name, const QString& fileName,
                                      bool selected, CoverageFlag& coverage) const
{
    const Path url = root.url / name;
    LeftoverItem item;
    item.url = url;
    item.name = fileName;
    item.location = root.label;
    item.bytes =
        m_sizer.size(url, {}, BoundedSizer::kNodeLimit, false, BoundedSizer::kDeadlineSeconds, &coverage, {});
    item.isSelected = selected;
    return item;
}

LeftoverFinder::LeftoverFinder(FileSystem fileManager, BoundedSizer sizer, const Places& places,
                               std::shared_ptr<const Clock> clock)
    : m_fileManager(std::move(fileManager)), m_sizer(std::move(sizer)), m_places(places),
      m_clock(clock ? std::move(clock) : std::make_shared<const SystemClock>())
{}

std::vector<LeftoverFinder::SearchRoot> LeftoverFinder::searchRoots(const Places& places)
{
    return {
        {configLabel(), places.configHome()},
        {dataLabel(), places.dataHome()},
        //: Where a leftover was found: the folder applications keep their caches in.
        {QCoreApplication::translate("LeftoverFinder", "Cache"), places.cacheHome()},
        //: Where a leftover was found: the folder applications keep their state in (histories, logs).
        {QCoreApplication::translate("LeftoverFinder", "State"), places.stateHome()},
        {flatpakDataLabel(), places.flatpakAppData()},
        //: Where a leftover was found: the folder of programs started at login.
        {QCoreApplication::translate("LeftoverFinder", "Autostart"), autostartFolder(places)},
        //: Where a leftover was found: the folder snap applications keep the user's data in.
        {QCoreApplication::translate("LeftoverFinder", "Snap Data"), places.snapAppData()},
    };
}

std::vector<Path> LeftoverFinder::allowedRoots(const Places& places)
{
    std::vector<Path> out;
    for (SearchRoot& root : searchRoots(places))
        out.push_back(std::move(root.url));
    return out;
}

std::vector<Path> LeftoverFinder::homeItems(const Places& places, const std::vector<Path>& urls)
{
    const Path home = FileSystem::standardize(places.home());
    std::vector<Path> out;
    for (const Path& url : urls) {
        const Path item = FileSystem::standardize(url);
        if (item.has_filename() && item.parent_path() == home)
            out.push_back(item);
    }
    return out;
}

bool LeftoverFinder::isDesktopOwnName(const QString& lowerName)
{
    static const std::set<QString> desktopOwn{
        QStringLiteral("trash"),     QStringLiteral("applications"), QStringLiteral("autostart"),
        QStringLiteral("flatpak"),   QStringLiteral("icons"),        QStringLiteral("mime"),
        QStringLiteral("fonts"),     QStringLiteral("systemd"),      QStringLiteral("keyrings"),
        QStringLiteral("dconf"),     QStringLiteral("themes"),       QStringLiteral("user-dirs.dirs"),
        QStringLiteral("quillmere"), QStringLiteral("vellora")};
    return desktopOwn.contains(lowerName);
}

std::vector<LeftoverFinder::SearchRoot> LeftoverFinder::orphanRoots(const Places& places)
{
    return {
        {flatpakDataLabel(), places.flatpakAppData()},
        {configLabel(), places.configHome()},
        {dataLabel(), places.dataHome()},
    };
}

LeftoverFinder::Found LeftoverFinder::find(const InstalledApp& app,
                                           const std::vector<InstalledApp>& installed,
                                           bool inventoryComplete) const
{
    Found found;

    // Identifiers by kind, lower-cased; one another application shares is no identifier of this one.
    const auto identifiersOf = [](const InstalledApp& a) {
        QStringList ids{a.bundleID.toLower(), a.desktopId.toLower(),   a.flatpakId.toLower(),
                        a.snapName.toLower(), a.programName.toLower(), a.packageName.toLower()};
        ids.removeAll(QString());
        ids.removeDuplicates();
        return ids;
    };
    // The entries one package owns are one application, and so are the entries that start one program
    // whichever packages they come from (LibreOffice's Writer and Calc both start "libreoffice"): what
    // only they share stays this one's, and another of them makes no name ambiguous. Every other entry
    // is another application.
    const auto samePackage = [&](const InstalledApp& other) {
        if (!app.programName.isEmpty() && other.programName == app.programName)
            return true;
        return app.origin == AppOrigin::debianPackage && other.origin == AppOrigin::debianPackage &&
               !app.packageName.isEmpty() && other.packageName == app.packageName;
    };
    std::map<QString, int> holders; // identifiers of the other applications
    QStringList installedNames;     // this entry's and the other applications'
    QStringList installedIDs;
    for (const InstalledApp& other : installed) {
        const bool self = other.id() == app.id();
        if (!self && samePackage(other))
            continue;
        if (!self) {
            for (const QString& id : identifiersOf(other))
                ++holders[id];
        }
        installedNames.push_back(other.name);
        installedIDs.push_back(other.bundleID);
    }
    QStringList keys;
    for (const QString& id : identifiersOf(app)) {
        if (holders[id] == 0)
            keys.push_back(id);
    }
    const QStringList idKeys = keys;
    AppMatch::MatchKeys nameKeys = AppMatch::matchKeys(app.name, app.bundleID, installedNames, installedIDs);
    if (!nameKeys.name.isEmpty() && !AppMatch::nameMatchIsAmbiguous(nameKeys.name, installedNames)) {
        const QString name = usableNameKey(nameKeys.name);
        if (!name.isEmpty() && holders[name] == 0)
            keys.push_back(name);
    }
    keys.removeDuplicates();
    QStringList prefixKeys;
    if (inventoryComplete) {
        for (const QString& key : keys) {
            if (partCount(key) >= 3)
                prefixKeys.push_back(key);
        }
    }

    // A browser's own folders, while no other installed browser keeps them too.
    std::vector<Path> othersBrowserFolders;
    QStringList othersHomeNames;
    std::map<Path, int> dataNameHolders;
    for (const InstalledApp& other : installed) {
        if (other.id() == app.id() || samePackage(other))
            continue;
        const std::vector<Path> folders = browserFolders(other, m_places);
        othersBrowserFolders.insert(othersBrowserFolders.end(), folders.begin(), folders.end());
        othersHomeNames += homeFolderNames(other);
        ++dataNameHolders[other.productDataFolder()];
    }
    std::set<Path> claimed;
    for (const Path& folder : browserFolders(app, m_places)) {
        if (std::find(othersBrowserFolders.begin(), othersBrowserFolders.end(), folder) ==
            othersBrowserFolders.end())
            claimed.insert(folder);
    }

    CoverageFlag coverage;
    for (const SearchRoot& root : searchRoots(m_places)) {
        const RootFolders::Listing listing = RootFolders::list(m_fileManager, root.url, m_places.home());
        found.incomplete = found.incomplete || listing.incomplete;
        const bool autostart = root.url == autostartFolder(m_places);
        // A snap's folder there is its data, by the snap's name alone; no other application's.
        const bool snapData = root.url == m_places.snapAppData();
        if (snapData && app.snapName.isEmpty())
            continue;
        for (const Path& name : listing.names) {
            if (isHidden(name))
                continue;
            const QString fileName = FileSystem::displayName(name);
            QString lower = fileName.toLower();
            if (autostart) {
                if (!lower.endsWith(QLatin1String(".desktop")))
                    continue;
                lower.chop(8);
            }
            if (isDesktopOwnName(lower))
                continue;
            if (snapData) {
                if (fileName == app.snapName)
                    found.items.push_back(measured(root, name, fileName, !app.staysInstalled(), coverage));
                continue;
            }
            bool matched = keys.contains(lower) || claimed.contains(root.url / name);
            for (const QString& key : prefixKeys) {
                if (matched)
                    break;
                matched =
                    lower.startsWith(key + QLatin1Char('.')) && !claimedByExtension(lower, key, installedIDs);
            }
            if (!matched)
                continue;
            found.items.push_back(measured(root, name, fileName, !app.staysInstalled(), coverage));
        }
    }

    // An IDE's folders under its vendor's folder in the config, cache and data homes, by the names its
    // installation gives them, unless another installed application's installation gives them too. The
    // vendor's folder itself is never offered: other products of the vendor keep theirs there.
    if (const Path dataFolder = app.productDataFolder();
        !dataFolder.empty() && dataNameHolders[dataFolder] == 0) {
        for (const SearchRoot& root : searchRoots(m_places)) {
            if (root.url != m_places.configHome() && root.url != m_places.cacheHome() &&
                root.url != m_places.dataHome())
                continue;
            const Path vendor = root.url / dataFolder.parent_path();
            const Path name = root.url / dataFolder;
            const auto vendorStatus = m_fileManager.status(vendor);
            const auto status = m_fileManager.status(name);
            if (!vendorStatus || !vendorStatus->isDirectory() || vendorStatus->isSymlink() || !status ||
                !status->isDirectory() || status->isSymlink())
                continue;
            found.items.push_back(
                measured(root, dataFolder, app.productDataName, !app.staysInstalled(), coverage));
        }
    }

    // The folders programs keep directly in the home: by an identifier exactly (~/.thunderbird) or
    // the program's name, window class or icon (~/.vscode), while no other installed application
    // claims that name by any of these, and a browser's own there (~/.mozilla).
    QStringList homeKeys;
    for (const QString& id : idKeys) {
        if (!othersHomeNames.contains(id))
            homeKeys.push_back(QLatin1Char('.') + id);
    }
    for (const QString& name : homeFolderNames(app)) {
        if (holders[name] == 0 && !othersHomeNames.contains(name))
            homeKeys.push_back(QLatin1Char('.') + name);
    }
    for (const Path& folder : claimed) {
        if (folder.parent_path() == m_places.home())
            homeKeys.push_back(FileSystem::displayName(folder.filename()).toLower());
    }
    homeKeys.removeDuplicates();
    if (!homeKeys.isEmpty())
        listHomeFolders(homeKeys, !app.staysInstalled(), found, coverage);
    return finished(std::move(found), coverage);
}

void LeftoverFinder::listHomeFolders(const QStringList& keys, bool selected, Found& found,
                                     CoverageFlag& coverage) const
{
    //: Where a leftover was found: the user's home folder.
    const SearchRoot root{QCoreApplication::translate("Shared", "Home"), m_places.home()};
    const auto listing = m_fileManager.list(root.url, kMaxHomeEntries);
    if (!listing) {
        found.incomplete = found.incomplete || m_fileManager.exists(root.url);
        return;
    }
    found.incomplete = found.incomplete || listing->truncated;
    const std::set<QString> reserved = reservedHomeFolders(m_places);
    for (const Path& name : listing->names) {
        const QString fileName = FileSystem::displayName(name);
        if (!isHidden(name) || reserved.contains(fileName) || fileName.startsWith(QLatin1String(".Trash")) ||
            !keys.contains(fileName.toLower()))
            continue;
        // Folders only, never a link or a file (.bashrc, .gitconfig).
        const auto status = m_fileManager.status(root.url / name);
        if (!status || !status->isDirectory() || status->isSymlink())
            continue;
        found.items.push_back(measured(root, name, fileName, selected, coverage));
    }
}

std::optional<LeftoverFinder::OrphanMatcher>
LeftoverFinder::orphanMatcher(const AppScanner::Listing& listing, std::shared_ptr<const AppLocator> locator)
{
    if (!listing.complete)
        return std::nullopt;

    QStringList installed;
    for (const InstalledApp& app : listing.apps) {
        if (!app.bundleID.isEmpty())
            installed.push_back(app.bundleID);
    }
    if (!locator)
        locator = std::make_shared<const InventoryAppLocator>(listing.apps);

    return OrphanMatcher(
        [installed = std::move(installed), locator = std::move(locator)](const QString& fileName) {
            const std::optional<QString> candidate = AppMatch::bundleIDCandidate(fileName);
            if (!candidate || !AppMatch::isOrphaned(fileName, installed))
                return false;
            // An application the inventory missed but the system still knows keeps its data.
            return !locator->urlForApplication(*candidate).has_value();
        });
}

LeftoverFinder::Orphans LeftoverFinder::findOrphans(const OrphanMatcher& matcher, std::stop_token stop,
                                                    const OrphanMatcher& debMatcher) const
{
    Orphans orphans;
    bool coverageHit = false;
    bool cancelled = false;
    const auto isRecent = [&](const QDateTime& written) {
        // Recently used data is not called orphaned; a date in the future is recent too.
        return written.msecsTo(m_clock->now()) < kOrphanMinimumAgeSeconds * 1000;
    };
    for (const SearchRoot& root : orphanRoots(m_places)) {
        const RootFolders::Listing listing = RootFolders::list(m_fileManager, root.url, m_places.home());
        orphans.incomplete = orphans.incomplete || listing.incomplete;
        // A removed package's folder lies directly in the config or data home, never in a sandbox's.
        const bool debRoot = root.url != m_places.flatpakAppData();

        // The orphans of this root in listing order; anything but a folder is measured here, as the
        // sizer would, and the folders afterwards side by side.
        struct Found
        {
            Path name;
            QString fileName;
            QDateTime modified;
            std::optional<qint64> bytes; // none for a folder
        };
        std::vector<Found> found;
        std::vector<Path> folders;
        for (const Path& name : listing.names) {
            if (stop.stop_requested()) {
                cancelled = true;
                break;
            }
            if (isHidden(name))
                continue;
            const QString fileName = FileSystem::displayName(name);
            const bool byIdentifier = matcher && matcher(fileName);
            const bool byPackage = !byIdentifier && debRoot && debMatcher && debMatcher(fileName);
            if (!byIdentifier && !byPackage)
                continue;

            const Path url = root.url / name;
            const auto status = m_fileManager.status(url);
            if (!status || !status->modified.isValid())
                continue;
            std::optional<qint64> bytes;
            if (status->isDirectory()) {
                // Dated by what is inside once measured.
                folders.push_back(name);
            } else if (byPackage || status->isSymlink() || isRecent(status->modified)) {
                // A package's leftover is its folder; a link is nobody's data.
                continue;
            } else {
                bytes = status->allocated;
            }
            found.push_back(Found{name, fileName, status->modified, bytes});
        }

        const BoundedSizer::ChildSizes sizes = m_sizer.sizeChildren(root.url, folders, stop);
        std::size_t folder = 0;
        for (const Found& f : found) {
            const Path url = root.url / f.name;
            qint64 bytes = 0;
            QDateTime written = f.modified;
            if (f.bytes) {
                bytes = *f.bytes;
            } else if (folder < sizes.sizes.size()) {
                const BoundedSizer::ChildSize& measured = sizes.sizes[folder++];
                bytes = measured.bytes;
                coverageHit = coverageHit || measured.coverageHit;
                // A folder is as old as the newest thing written in it; one whose age cannot be told
                // (its walk did not see everything) is passed over.
                if (bytes > 0 && (!measured.newestWritten || isRecent(*measured.newestWritten)))
                    continue;
                if (measured.newestWritten)
                    written = *measured.newestWritten;
            } else if (sizes.noThread || !stop.stop_requested()) {
                // Not measured without a cancellation: no thread could be started to take it, so
                // its figure is as short as it gets.
                coverageHit = true;
            }
            if (bytes < 1) {
                if (!RootFolders::isReadable(url))
                    orphans.incomplete = true;
                continue;
            }
            ScanItem item;
            item.url = url;
            item.name = root.label + QStringLiteral(" \u00B7 ") + f.fileName;
            item.bytes = bytes;
            item.modified = written;
            item.isSelected = false;
            orphans.items.push_back(std::move(item));
        }
        // A cancellation while the folders were measured ends the search as one before the next
        // entry would.
        if (cancelled || stop.stop_requested()) {
            cancelled = true;
            break;
        }
    }
    std::stable_sort(orphans.items.begin(), orphans.items.end(), [](const ScanItem& a, const ScanItem& b) {
        return byBytesDescending(a.bytes, b.bytes);
    });
    // A cancelled search reports what it has without consulting the measurements.
    if (!cancelled)
        orphans.incomplete = orphans.incomplete || coverageHit;
    return orphans;
}

} // namespace qm
