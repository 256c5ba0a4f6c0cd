#include "core/apps/DebLeftovers.h"

#include "core/apps/DesktopAppScanner.h"
#include "core/xdg/DesktopEntry.h"
#include "platform/BoundedReader.h"

#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <utility>
#include <vector>

namespace qm::DebLeftovers {
namespace {

void addLower(std::set<QString>& names, const QString& name)
{
    if (!name.isEmpty())
        names.insert(name.toLower());
}

// A Flatpak's id and the last part of it ("org.remmina.Remmina" answers to "remmina" too), lower-cased,
// into `names`: a Flatpak names its folders by either.
void addFlatpakId(std::set<QString>& names, const QString& id)
{
    addLower(names, id);
    const qsizetype dot = id.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        addLower(names, id.mid(dot + 1));
}

// The names in `folder`, lower-cased, into `names` (through `add`); false when it is there but could not
// be listed whole.
bool addListing(const FileSystem& fileManager, const Path& folder, std::set<QString>& names,
                void (*add)(std::set<QString>&, const QString&) = addLower)
{
    const auto listing = fileManager.list(folder);
    if (!listing) {
        const Error& error = listing.error();
        return error.isPosix(ENOENT) || error.isPosix(ENOTDIR);
    }
    for (const Path& name : listing->names)
        add(names, FileSystem::displayName(name));
    return !listing->truncated;
}

// What one desktop entry answers to: its file id, the programs its "Exec" names, its window class.
void addEntry(const DesktopEntry& entry, const QString& fileId, std::set<QString>& names)
{
    addLower(names, fileId);
    if (const std::optional<QStringList> words = entry.execArguments()) {
        for (const QString& word : *words) {
            // `flatpak run --command=remmina org.remmina.Remmina` runs the program "remmina".
            static const QString command = QStringLiteral("--command=");
            if (word.startsWith(command)) {
                addLower(names, QFileInfo(word.mid(command.size())).fileName());
                continue;
            }
            if (word.startsWith(QLatin1Char('-')) || word.contains(QLatin1Char('=')))
                continue;
            addLower(names, QFileInfo(word).fileName());
        }
    }
    addLower(names, entry.string(QStringLiteral("StartupWMClass")).value_or(QString()));
}

// The entries of one entry folder and its sub-folders (ids "sub-name"), into `names`; false when a
// folder or an entry could not be read, or the bound was met.
bool addEntries(const FileSystem& fileManager, const Path& folder, const QString& prefix, int depth,
                std::size_t& seen, std::set<QString>& names)
{
    const auto listing = fileManager.list(folder);
    if (!listing) {
        const Error& error = listing.error();
        return error.isPosix(ENOENT) || error.isPosix(ENOTDIR);
    }
    if (listing->truncated)
        return false;
    for (const Path& name : listing->names) {
        if (++seen > kMaxEntries)
            return false;
        const QString fileName = FileSystem::displayName(name);
        const Path path = folder / name;
        const auto status = fileManager.status(path);
        if (!status)
            continue; // gone since it was listed
        if (status->isDirectory()) {
            if (depth < 3 &&
                !addEntries(fileManager, path, prefix + fileName + QLatin1Char('-'), depth + 1, seen, names))
                return false;
            continue;
        }
        if (!fileName.endsWith(QLatin1String(".desktop")))
            continue;
        // Read as the menu reads it, through a link too.
        const Result<QByteArray> bytes = readBoundedFollowingLinks(path, DesktopEntry::kMaxBytes);
        if (!bytes) {
            // One that is gone or leads nowhere names nothing; one that could not be read might.
            if (bytes.error().isPosix(ENOENT))
                continue;
            return false;
        }
        const std::optional<DesktopEntry> entry = DesktopEntry::parse(*bytes);
        if (!entry)
            continue; // not an entry at all
        addEntry(*entry, prefix + fileName.chopped(int(qstrlen(".desktop"))), names);
    }
    return true;
}

} // namespace

std::optional<std::set<QString>> knownNames(const Places& places, const FileSystem& fileManager,
                                            const AppScanner::Listing& inventory,
                                            const PackageStates& packages)
{
    if (!inventory.complete || !packages.complete)
        return std::nullopt;
    std::set<QString> names;
    for (const QString& package : packages.present)
        addLower(names, package);
    for (const InstalledApp& app : inventory.apps) {
        for (const QString* id : {&app.bundleID, &app.desktopId, &app.snapName, &app.programName,
                                  &app.packageName, &app.windowClass})
            addLower(names, *id);
        addFlatpakId(names, app.flatpakId);
    }

    std::size_t seen = 0;
    for (const Path& folder : DesktopAppScanner(places).entryFolders()) {
        if (!addEntries(fileManager, folder, {}, 0, seen, names))
            return std::nullopt;
    }

    for (const Path& flatpaks : {places.userFlatpak() / "app", places.systemFlatpak() / "app"}) {
        if (!addListing(fileManager, flatpaks, names, addFlatpakId))
            return std::nullopt;
    }
    std::vector<Path> listed{places.snapMounts(), places.home() / ".local/bin"};
    for (const char* folder : {"usr/local/sbin", "usr/local/bin", "usr/sbin", "usr/bin", "sbin", "bin",
                               "usr/games", "usr/local/games", "snap/bin"})
        listed.push_back(places.system(folder));
    if (places.systemRoot() == Path("/")) {
        for (const QString& folder :
             qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            if (folder.startsWith(QLatin1Char('/')))
                listed.push_back(Path(folder.toStdString()));
        }
    }
    for (const Path& folder : listed) {
        if (!addListing(fileManager, folder, names))
            return std::nullopt;
    }
    return names;
}

std::optional<LeftoverFinder::OrphanMatcher> matcher(const PackageStates& packages, std::set<QString> known)
{
    if (!packages.complete)
        return std::nullopt;
    return LeftoverFinder::OrphanMatcher(
        [removed = packages.configFilesOnly, known = std::move(known)](const QString& fileName) {
            if (!removed.contains(fileName))
                return false;
            const QString lower = fileName.toLower();
            return !known.contains(lower) && !LeftoverFinder::isDesktopOwnName(lower);
        });
}

std::optional<LeftoverFinder::OrphanMatcher> forSystem(const Places& places, const FileSystem& fileManager,
                                                       const AppScanner::Listing& inventory,
                                                       const PackageDatabase& database)
{
    const PackageStates packages = database.packageStates();
    // No removed package, nothing to look for.
    if (!packages.complete || packages.configFilesOnly.empty())
        return std::nullopt;
    std::optional<std::set<QString>> known = knownNames(places, fileManager, inventory, packages);
    if (!known)
        return std::nullopt;
    return matcher(packages, std::move(*known));
}

} // namespace qm::DebLeftovers
