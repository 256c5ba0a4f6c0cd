#include "core/junk/CleanupScanner.h"

#include "core/apps/AppScanner.h"
#include "core/apps/DebLeftovers.h"
#include "core/apps/DesktopAppScanner.h"
#include "core/apps/LeftoverFinder.h"
#include "core/cleaning/MountTable.h"
#include "core/cleaning/RootFolders.h"
#include "core/packages/SnapPackages.h"
#include "core/startup/LaunchAgentScanner.h"
#include "core/startup/StartedPaths.h"

#include <QCoreApplication>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_set>

namespace qm {

CleanupScanner::CleanupScanner(FileSystem fileManager, Places places,
                               std::shared_ptr<const AppLocator> appLocator)
    : m_sizer(std::move(fileManager)), m_places(std::move(places)), m_appLocator(std::move(appLocator))
{}

CleanupScanner::CleanupScanner(FileSystem fileManager, const Path& home, const Path& systemRoot,
                               std::shared_ptr<const AppLocator> appLocator)
    : CleanupScanner(std::move(fileManager), Places::resolve(home, {}, systemRoot), std::move(appLocator))
{}

qint64 CleanupScanner::size(const Path& of, const std::vector<Path>& excluding, qint64 nodeLimit,
                            bool flagCapAsIncomplete, double deadline, CoverageFlag* coverage,
                            std::stop_token stop) const
{
    return m_sizer.size(of, excluding, nodeLimit, flagCapAsIncomplete, deadline, coverage, std::move(stop));
}

CleanupScanner::ChildSizes CleanupScanner::sizeChildren(const Path& of, const std::vector<Path>& names,
                                                        std::stop_token stop, double deadline) const
{
    return m_sizer.sizeChildren(of, names, std::move(stop), deadline);
}

namespace {

// The most sandboxed applications, and folders of one snap, read for one home; a longer listing is
// cut there.
constexpr std::size_t kSandboxListingLimit = 10'000;

// Whether `path` is a folder itself, not a link to one.
bool isOwnFolder(const FileSystem& files, const Path& path)
{
    const auto status = files.status(path);
    return status && status->isDirectory();
}

// The names of the folders (never links to folders) directly inside `folder`, sorted.
std::vector<Path> ownFolders(const FileSystem& files, const Path& folder)
{
    std::vector<Path> out;
    const auto listing = files.list(folder, kSandboxListingLimit);
    if (!listing)
        return out;
    for (std::size_t i = 0; i < listing->names.size(); ++i) {
        const FileSystem::EntryType type =
            i < listing->types.size() ? listing->types[i] : FileSystem::EntryType::unknown;
        if (type == FileSystem::EntryType::folder ||
            (type == FileSystem::EntryType::unknown && isOwnFolder(files, folder / listing->names[i])))
            out.push_back(listing->names[i]);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Each sandboxed application's own cache home, one item each named by its application: Flatpak's
// ~/.var/app/<id>/cache, and a snap's ~/snap/<name>/common/.cache, then the .cache of the revision
// its `current` link names, then those of its other revisions. Only folders count, never links to
// them; nothing else of the application's folder is offered.
std::vector<CleanupScanner::RootRow> sandboxCacheRows(const Places& places)
{
    const FileSystem files;
    std::vector<CleanupScanner::RootRow> rows;
    const auto add = [&rows, &files](const Path& name, const Path& cache) {
        if (!isOwnFolder(files, cache))
            return;
        CleanupScanner::RootRow row;
        row.label = FileSystem::displayName(name);
        row.url = cache;
        row.shape = CleanupScanner::RowShape::itself;
        rows.push_back(std::move(row));
    };
    const Path flatpaks = places.flatpakAppData();
    for (const Path& id : ownFolders(files, flatpaks))
        add(id, flatpaks / id / "cache");

    const Path snaps = places.snapAppData();
    for (const Path& name : ownFolders(files, snaps)) {
        const Path folder = snaps / name;
        add(name, folder / "common/.cache");
        const std::optional<Path> current = SnapPackages::currentRevision(folder);
        if (current)
            add(name, *current / ".cache");
        for (const Path& revision : ownFolders(files, folder)) {
            if (SnapPackages::isRevisionName(revision.native()) && folder / revision != current)
                add(name, folder / revision / ".cache");
        }
    }
    return rows;
}

// The folders of chat clients whose "logs" folder holds the user's conversations, however they
// are named; compared without regard to case.
bool isChatClientFolder(const Path& name)
{
    static constexpr std::array<std::string_view, 3> kChatClients = {"hexchat", "xchat", "xchat2"};
    std::string lower = name.native();
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    return std::find(kChatClients.begin(), kChatClients.end(), lower) != kChatClients.end();
}

// Leaves out every item that lies inside another item of the scan, or at the same path as one before
// it: the outer one is offered whole and already counts what it holds (App Leftovers offers a removed
// Flatpak's folder, in which User Caches finds its cache home; a removed application's folder in the
// config home keeps the logs Logs finds), so nothing is offered, moved or counted twice.
// `outer` are more items that hold others without being offered themselves (App Leftovers' when the
// scan does not offer that kind).
void dropNestedItems(std::vector<JunkCategory>& categories, const std::vector<ScanItem>& outer = {})
{
    std::unordered_set<std::string> paths;
    for (const JunkCategory& category : categories) {
        for (const ScanItem& item : category.items)
            paths.insert(item.url.native());
    }
    for (const ScanItem& item : outer)
        paths.insert(item.url.native());
    std::unordered_set<std::string> kept;
    for (JunkCategory& category : categories) {
        std::erase_if(category.items, [&](const ScanItem& item) {
            for (Path folder = item.url.parent_path(); folder.has_relative_path();
                 folder = folder.parent_path()) {
                if (paths.contains(folder.native()))
                    return true;
            }
            return !kept.insert(item.url.native()).second;
        });
    }
}

// Leaves out every item that holds (or is) a program or script a login item starts: moving it would
// leave the login item starting nothing, or a threat's starter behind its removed payload. Each item
// left out is a note of its category naming the login item.
void keepStartedPrograms(std::vector<JunkCategory>& categories, const Places& places, std::stop_token stop)
{
    if (stop.stop_requested())
        return;
    const LaunchAgentScanner scanner(FileSystem(), LaunchAgentScanner::standardDirs(places));
    std::vector<std::pair<Path, QString>> started; // a path a login item starts, the item's name
    for (const LaunchAgent& agent : scanner.scanWithCoverage().agents) {
        for (Path& path : StartedPaths::of(agent, places.home()))
            started.emplace_back(FileSystem::standardize(path), agent.label);
    }
    for (JunkCategory& category : categories) {
        std::erase_if(category.items, [&](const ScanItem& item) {
            const Path folder = FileSystem::standardize(item.url);
            for (const auto& [path, label] : started) {
                const Path relative = path.lexically_relative(folder);
                if (relative.empty() || *relative.begin() == "..")
                    continue;
                //: A junk item left out; %1 names it, %2 the login item that starts a program in it.
                category.notes.append(QCoreApplication::translate(
                                          "CleanupScanner",
                                          "%1 was left out: it holds what the login item \u201c%2\u201d "
                                          "starts. Remove the login item first.")
                                          .arg(item.name, label));
                return true;
            }
            return false;
        });
    }
}

} // namespace

std::vector<CleanupScanner::KindRoots> CleanupScanner::roots(const Places& places)
{
    const Path& home = places.home();
    const auto row = [](std::optional<QString> label, Path url, RowShape shape = RowShape::children) {
        RootRow out;
        out.label = std::move(label);
        out.url = std::move(url);
        out.shape = shape;
        return out;
    };
    const auto labelled = [&row](const char* label, Path url) {
        return row(QString::fromUtf8(label), std::move(url));
    };
    std::vector<RootRow> developer{
        labelled("npm", home / ".npm/_cacache"),
        labelled("pnpm", places.dataHome() / "pnpm/store"),
        labelled("Yarn", home / ".yarn/berry/cache"),
        labelled("Yarn", places.cacheHome() / "yarn"),
        labelled("Gradle", home / ".gradle/caches"),
        labelled("Maven", home / ".m2/repository"),
        //: The Go language's downloaded modules, as a junk item.
        row(QCoreApplication::translate("CleanupScanner", "Go modules"), home / "go/pkg/mod"),
        // Go's build cache is hundreds of hash-named folders: one item, the cache itself.
        //: The Go language's build cache, as a junk item.
        row(QCoreApplication::translate("CleanupScanner", "Go build cache"), places.cacheHome() / "go-build",
            RowShape::itself),
        labelled("Cargo", home / ".cargo/registry"),
        // Downloaded models: large, and no application recreates them offline. Hugging Face's login
        // token lies beside its models and is never offered.
        labelled("Hugging Face", places.cacheHome() / "huggingface/hub"),
        labelled("Hugging Face", places.cacheHome() / "huggingface/datasets"),
        labelled("PyTorch", places.cacheHome() / "torch"),
        labelled("Whisper", places.cacheHome() / "whisper"),
        labelled("GPT4All", places.cacheHome() / "gpt4all"),
    };

    // The cache home's children, less the developer tools' folders in it and the document portal.
    RootRow caches = row(std::nullopt, places.cacheHome());
    caches.skipMounts = true;
    for (const RootRow& row : developer) {
        const Path relative = row.url.lexically_relative(places.cacheHome());
        if (!relative.empty() && *relative.begin() != ".." &&
            std::find(caches.excludedNames.begin(), caches.excludedNames.end(), *relative.begin()) ==
                caches.excludedNames.end())
            caches.excludedNames.push_back(*relative.begin());
    }
    caches.excludedNames.push_back("doc");

    std::vector<RootRow> logs{
        row(std::nullopt, home / ".xsession-errors", RowShape::itself),
        row(std::nullopt, home / ".xsession-errors.old", RowShape::itself),
        row(QStringLiteral("Xorg"), places.dataHome() / "xorg", RowShape::logChildren),
        // The display manager's log of the Plasma session, the counterpart of ~/.xsession-errors.
        row(QStringLiteral("SDDM"), places.dataHome() / "sddm", RowShape::logChildren),
        row(QStringLiteral("npm"), home / ".npm/_logs", RowShape::logChildren),
        // Cinnamon's own log of its desktop shell.
        row(std::nullopt, home / ".cinnamon/glass.log", RowShape::itself),
        // JetBrains Toolbox keeps its logs one folder below the data home's "JetBrains".
        row(QStringLiteral("JetBrains Toolbox"), places.dataHome() / "JetBrains/Toolbox/logs",
            RowShape::logChildren),
    };
    // Applications that keep a "logs" folder in their folder of the config home (Electron-style) or
    // of the data home (Steam), natively or in a Flatpak's own folders. Only the files named as logs
    // there and the folders of one dated session each (VS Code's "<stamp>/window1/…"): a chat client
    // keeps its conversations in such a folder.
    const FileSystem files;
    const auto appLogs = [&](const Path& base, const std::optional<QString>& label) {
        const RootFolders::Listing listing = RootFolders::list(files, base, home);
        std::vector<Path> appFolders = listing.names;
        std::sort(appFolders.begin(), appFolders.end());
        for (const Path& name : appFolders) {
            if (isChatClientFolder(name))
                continue;
            const Path logsFolder = base / name / "logs";
            const auto status = files.status(logsFolder);
            if (!status || !status->isDirectory())
                continue;
            RootRow appRow =
                row(label ? *label : FileSystem::displayName(name), logsFolder, RowShape::appLogs);
            // Steam writes its client's standard error there as a log of its own, rotated at each start;
            // elsewhere a file of that name may be anything.
            if (name == Path("Steam"))
                appRow.logNames = {Path("stderr.txt"), Path("stderr.previous.txt")};
            logs.push_back(std::move(appRow));
        }
    };
    for (const Path& base : {places.configHome(), places.dataHome()})
        appLogs(base, std::nullopt);
    const Path flatpaks = places.flatpakAppData();
    for (const Path& id : ownFolders(files, flatpaks)) {
        // A Flatpak's XDG homes, and the home layout some keep inside their folder (Steam's
        // ".local/share/Steam").
        for (const char* base : {"config", "data", ".config", ".local/share"})
            appLogs(flatpaks / id / base, FileSystem::displayName(id));
    }
    // Gradle's daemons log into one folder per Gradle version, beside their registry.
    const Path daemons = home / ".gradle/daemon";
    std::vector<Path> versions = RootFolders::list(files, daemons, home).names;
    std::sort(versions.begin(), versions.end());
    for (const Path& version : versions) {
        const auto status = files.status(daemons / version);
        if (status && status->isDirectory())
            logs.push_back(row(QStringLiteral("Gradle"), daemons / version, RowShape::logChildren));
    }

    std::vector<RootRow> userCaches{std::move(caches)};
    for (RootRow& row : sandboxCacheRows(places))
        userCaches.push_back(std::move(row));

    std::vector<KindRoots> table{
        {JunkKind::userCaches, std::move(userCaches)},
        {JunkKind::logs, std::move(logs)},
        {JunkKind::savedState, {}},
        {JunkKind::developerCaches, std::move(developer)},
        {JunkKind::appLeftovers, {}},
    };
    for (LeftoverFinder::SearchRoot& root : LeftoverFinder::orphanRoots(places))
        table.back().roots.push_back(row(std::move(root.label), std::move(root.url)));
    return table;
}

std::vector<Path> CleanupScanner::allowedRoots(const Places& places, const std::vector<JunkKind>& kinds)
{
    std::vector<Path> out;
    for (KindRoots& entry : roots(places)) {
        if (std::find(kinds.begin(), kinds.end(), entry.kind) == kinds.end())
            continue;
        for (RootRow& row : entry.roots)
            out.push_back(std::move(row.url));
    }
    return out;
}

SafetyGuard CleanupScanner::guard(const Places& places, const std::vector<JunkKind>& kinds)
{
    std::vector<Path> folders;
    std::vector<Path> items;
    for (KindRoots& entry : roots(places)) {
        if (std::find(kinds.begin(), kinds.end(), entry.kind) == kinds.end())
            continue;
        for (RootRow& row : entry.roots)
            (row.shape == RowShape::itself ? items : folders).push_back(std::move(row.url));
    }
    return SafetyGuard(folders, items);
}

bool CleanupScanner::isLogName(const Path& name)
{
    const std::string_view text = name.native();
    if (text == "logs")
        return true;
    const auto endsWith = [](std::string_view s, std::string_view tail) {
        return s.size() > tail.size() && s.substr(s.size() - tail.size()) == tail;
    };
    if (endsWith(text, ".log"))
        return true;
    // Steam's way: "content_log.txt", rotated to "content_log.previous.txt".
    if (endsWith(text, "_log.txt") || endsWith(text, "_log.previous.txt"))
        return true;
    if (endsWith(text, ".old"))
        return isLogName(Path(std::string(text.substr(0, text.size() - 4))));
    // "<name>.log.<digits>", the rotated ones.
    std::size_t digits = 0;
    while (digits < text.size() && text[text.size() - 1 - digits] >= '0' &&
           text[text.size() - 1 - digits] <= '9')
        ++digits;
    return digits > 0 && endsWith(text.substr(0, text.size() - digits), ".log.");
}

bool CleanupScanner::isDatedLogName(const Path& name)
{
    const std::string& text = name.native();
    if (!text.ends_with(".txt"))
        return false;
    std::string stamp = text.substr(0, text.size() - 4);
    std::replace(stamp.begin(), stamp.end(), ' ', '-');
    return isSessionStampName(Path(stamp));
}

bool CleanupScanner::isSessionStampName(const Path& name)
{
    const std::string_view text = name.native();
    std::array<int, 14> digits{};
    std::size_t count = 0;
    bool separated = true; // no separator first, none twice in a row
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            if (count == digits.size())
                return false;
            digits[count++] = c - '0';
            separated = false;
        } else if ((c == 'T' || c == '-' || c == '_' || c == '.') && !separated) {
            separated = true;
        } else {
            return false;
        }
    }
    if (count != digits.size() || separated)
        return false;
    const auto number = [&digits](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i)
            value = value * 10 + digits[i];
        return value;
    };
    const int year = number(0, 4);
    const int month = number(4, 2);
    const int day = number(6, 2);
    return year >= 1970 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && number(8, 2) < 24 &&
           number(10, 2) < 60 && number(12, 2) < 60;
}

std::vector<JunkCategory> CleanupScanner::scanAll(const std::vector<JunkKind>& kinds,
                                                  const Progress& progress, std::stop_token stop) const
{
    std::vector<KindRoots> plan;
    for (KindRoots& entry : roots(m_places)) {
        if (std::find(kinds.begin(), kinds.end(), entry.kind) != kinds.end())
            plan.push_back(std::move(entry));
    }
    const auto report = [&](double fraction, const QString& title) {
        if (progress)
            progress(fraction, title);
    };

    std::vector<JunkCategory> categories;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (stop.stop_requested())
            break;
        const KindRoots& entry = plan[i];
        report(double(i) / double(plan.size()), JunkKinds::title(entry.kind));

        if (entry.kind == JunkKind::appLeftovers) {
            categories.push_back(scanLeftovers(stop));
            continue;
        }
        const bool selected = entry.kind == JunkKind::userCaches || entry.kind == JunkKind::logs ||
                              entry.kind == JunkKind::savedState;
        JunkCategory category{entry.kind, {}, false};
        for (const RootRow& row : entry.roots) {
            ChildScan scan = scanRow(row, selected, stop);
            category.incomplete = category.incomplete || scan.incomplete;
            std::move(scan.items.begin(), scan.items.end(), std::back_inserter(category.items));
        }
        std::stable_sort(category.items.begin(), category.items.end(),
                         [](const ScanItem& a, const ScanItem& b) { return a.bytes > b.bytes; });
        categories.push_back(std::move(category));
    }
    // What App Leftovers would offer is offered whole or not at all: a scan without that kind (Smart
    // Scan's) still leaves out what lies inside a removed application's folder, and offers no leftover.
    std::vector<ScanItem> leftovers;
    if (!plan.empty() && !stop.stop_requested() &&
        std::find(kinds.begin(), kinds.end(), JunkKind::appLeftovers) == kinds.end())
        leftovers = scanLeftovers(stop).items;
    report(1.0, plan.empty() ? QString() : JunkKinds::title(plan.back().kind));
    dropNestedItems(categories, leftovers);
    keepStartedPrograms(categories, m_places, stop);
    return categories;
}

Places CleanupScanner::placesOf(const Path& home, const Path& systemRoot)
{
    return Places::of(home, systemRoot);
}

JunkCategory CleanupScanner::scanLeftovers(std::stop_token stop) const
{
    const Places& places = m_places;
    const DesktopAppScanner inventory(places);
    const AppScanner::Listing listing = inventory.listApps(stop);
    // A listing cut short by cancellation proves nothing about the inventory.
    if (stop.stop_requested())
        return JunkCategory{JunkKind::appLeftovers, {}, false};
    const auto matcher = LeftoverFinder::orphanMatcher(listing, m_appLocator);
    if (!matcher)
        return JunkCategory{JunkKind::appLeftovers, {}, true};
    // A removed Debian package's folder, under the strict rule of its own; an answer that may be
    // partial gives none, and says nothing of the identifiers' orphans.
    const std::optional<LeftoverFinder::OrphanMatcher> debMatcher =
        DebLeftovers::forSystem(places, fileManager(), listing, DpkgDatabase(places.systemRoot()));
    LeftoverFinder::Orphans orphans = LeftoverFinder(fileManager(), m_sizer, places)
                                          .findOrphans(*matcher, stop, debMatcher.value_or(nullptr));
    return JunkCategory{JunkKind::appLeftovers, std::move(orphans.items), orphans.incomplete};
}

CleanupScanner::ChildScan CleanupScanner::scanChildren(const Path& of, const std::optional<QString>& label,
                                                       bool selected, std::stop_token stop,
                                                       double deadline) const
{
    const RootFolders::Listing listing = RootFolders::list(fileManager(), of, m_places.home());
    return measureNames(of, listing.names, listing.incomplete, label, selected, stop, deadline);
}

CleanupScanner::ChildScan CleanupScanner::scanRow(const RootRow& row, bool selected, std::stop_token stop,
                                                  double deadline) const
{
    if (row.shape == RowShape::itself) {
        // One file or folder of its own: offered by its label, else its name, when it holds something.
        if (RootFolders::coversHome(row.url, m_places.home()))
            return {};
        const auto status = fileManager().status(row.url);
        if (!status) {
            const Error& error = status.error();
            const bool gone =
                error.domain() == ErrorDomain::Posix && (error.code() == ENOENT || error.code() == ENOTDIR);
            return ChildScan{{}, !gone};
        }
        ChildScan own = measureNames(row.url.parent_path(), {row.url.filename()}, false, std::nullopt,
                                     selected, stop, deadline);
        if (row.label) {
            for (ScanItem& item : own.items)
                item.name = *row.label;
        }
        return own;
    }
    RootFolders::Listing listing = RootFolders::list(fileManager(), row.url, m_places.home());
    std::vector<Path> names;
    names.reserve(listing.names.size());
    std::optional<MountTable> mounts;
    std::optional<quint64> rootDevice;
    if (row.skipMounts && !listing.names.empty()) {
        mounts = MountTable::current();
        if (const auto status = fileManager().statusFollowingLinks(row.url))
            rootDevice = status->id.device;
    }
    const Path resolvedRoot = row.skipMounts ? FileSystem::resolveLinks(row.url) : Path();
    for (Path& name : listing.names) {
        if (std::find(row.excludedNames.begin(), row.excludedNames.end(), name) != row.excludedNames.end())
            continue;
        if (row.shape == RowShape::logChildren || row.shape == RowShape::appLogs) {
            // A log file, never a folder however it is named; in an application's logs also the folder
            // of one dated session, never a link to one.
            const auto status = fileManager().status(row.url / name);
            const bool named =
                isLogName(name) ||
                std::find(row.logNames.begin(), row.logNames.end(), name) != row.logNames.end() ||
                (row.shape == RowShape::appLogs && isDatedLogName(name));
            const bool logFile = named && status && status->isRegular();
            const bool session =
                row.shape == RowShape::appLogs && isSessionStampName(name) && status && status->isDirectory();
            if (!logFile && !session)
                continue;
        }
        if (mounts) {
            // Another file system mounted here (a device of its own, or a bind mount listed in the
            // mount table): its contents are not this cache's.
            const auto status = fileManager().status(row.url / name);
            if (status && rootDevice && status->id.device != *rootDevice)
                continue;
            const Path full = resolvedRoot / name;
            const auto& all = mounts->mounts();
            if (std::any_of(all.begin(), all.end(),
                            [&](const MountTable::Mount& m) { return m.mountPoint == full; }))
                continue;
        }
        names.push_back(std::move(name));
    }
    return measureNames(row.url, names, listing.incomplete, row.label, selected, stop, deadline);
}

CleanupScanner::ChildScan CleanupScanner::measureNames(const Path& of, const std::vector<Path>& names,
                                                       bool listingIncomplete,
                                                       const std::optional<QString>& label, bool selected,
                                                       std::stop_token stop, double deadline) const
{
    ChildScan result;
    result.incomplete = listingIncomplete;
    if (names.empty())
        return result;

    const ChildSizes sizes = sizeChildren(of, names, stop, deadline);
    const std::vector<ChildSize>& measured = sizes.sizes;
    // No thread to walk with: nothing is measured and the list may be short. Children left unclaimed
    // without a cancellation: no thread could be started to take them.
    if (sizes.noThread || (measured.size() < names.size() && !stop.stop_requested()))
        result.incomplete = true;

    for (std::size_t i = 0; i < measured.size(); ++i) {
        const ChildSize& m = measured[i];
        if (m.coverageHit)
            result.incomplete = true;
        if (m.bytes < 1) {
            if (m.unreadable)
                result.incomplete = true;
            continue;
        }
        ScanItem item;
        item.url = of / names[i];
        const QString childName = FileSystem::displayName(names[i]);
        item.name = label ? *label + QStringLiteral(" \u00B7 ") + childName : childName;
        item.bytes = m.bytes;
        item.modified = m.modified;
        item.isSelected = selected;
        result.items.push_back(std::move(item));
    }
    std::stable_sort(result.items.begin(), result.items.end(),
                     [](const ScanItem& a, const ScanItem& b) { return a.bytes > b.bytes; });
    return result;
}

} // namespace qm
