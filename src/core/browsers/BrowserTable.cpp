/*
 * Holds the fixed table of browsers, built once from small constructors that fill a row and
 * optionally attach a snap. Lookups by name return pointers into that table. A row is turned into
 * the `ProgramIdentity` that recognises its processes. `installs` maps a row's family onto the
 * `Places` folders, native first and then Flatpak, and adds the snap's folders when both resolve.
 * `snapPlace` resolves a "current/…" place through the snap's current revision. `allowedRoots`
 * gathers every installation's data folder and cache parent across all rows, without repeats.
 */
#include "core/browsers/BrowserTable.h"

#include "core/packages/SnapPackages.h"

#include <algorithm>
#include <optional>

namespace qm {
namespace {

BrowserTable::Row chromium(const char* name, const char* folder, const char* flatpakId,
                           std::vector<std::string> executables, std::vector<std::string> commands)
{
    // Member order follows `Row`: name, family, folder, Flatpak id, executables, commands. The
    // snap fields keep their empty defaults until `withSnap` sets them.
    return {QString::fromUtf8(name),        BrowserTable::Family::chromium, folder,
            QString::fromLatin1(flatpakId), std::move(executables),         std::move(commands)};
}

// `row` published as the snap `name`, keeping its data and cache folders where the snap's launcher
// points them (relative to ~/snap/<name>). Snaps built with the desktop launchers keep their cache
// under "common/.cache" and their configuration in the revision's ".config".
BrowserTable::Row withSnap(BrowserTable::Row row, const char* name, const char* data, const char* cache)
{
    row.snapName = name;
    row.snapData = data;
    row.snapCache = cache;
    return row;
}

// A place of a snap's under `snapFolder` (~/snap/<name>): "common/…" as it is, "current/…" inside the
// revision folder `current` names; nothing when no revision is current.
std::optional<Path> snapPlace(const Path& snapFolder, const Path& relative)
{
    // Only the first component is checked. "common/chromium" is returned as
    // snapFolder/common/chromium, while "current/.config/X" becomes <current revision>/.config/X,
    // with the parts after "current" appended one by one.
    auto part = relative.begin();
    if (part == relative.end() || *part != "current")
        return snapFolder / relative;
    std::optional<Path> place = SnapPackages::currentRevision(snapFolder);
    if (!place)
        return std::nullopt;
    for (++part; part != relative.end(); ++part)
        *place /= *part;
    return place;
}

BrowserTable::Row absent(const char* name)
{
    // Every field but the name is empty, so `program` gets no executables for this row and
    // `installs` returns none.
    return {QString::fromUtf8(name), BrowserTable::Family::absent, {}, {}, {}};
}

} // namespace

const std::vector<BrowserTable::Row>& BrowserTable::rows()
{
    // The function-local static is built once, on first use, and lives for the whole program. The
    // references from `rows` and the pointers from `find` therefore stay valid.
    static const std::vector<Row> table{
        chromium("Google Chrome", "google-chrome", "com.google.Chrome", {"chrome"},
                 {"google-chrome", "google-chrome-stable", "google-chrome-beta", "google-chrome-unstable"}),
        withSnap(chromium("Brave", "BraveSoftware/Brave-Browser", "com.brave.Browser", {"brave"},
                          {"brave-browser", "brave-browser-stable"}),
                 "brave", "current/.config/BraveSoftware/Brave-Browser",
                 "common/.cache/BraveSoftware/Brave-Browser"),
        chromium("Microsoft Edge", "microsoft-edge", "com.microsoft.Edge", {"msedge"},
                 {"microsoft-edge", "microsoft-edge-stable"}),
        absent("Arc"),
        chromium("Vivaldi", "vivaldi", "com.vivaldi.Vivaldi", {"vivaldi-bin"}, {"vivaldi", "vivaldi-stable"}),
        // The Chromium snap points its profiles and its cache at the folder kept across revisions.
        withSnap(
            chromium("Chromium", "chromium", "org.chromium.Chromium", {"chromium"}, {"chromium-browser"}),
            "chromium", "common/chromium", "common/.cache/chromium"),
        withSnap(Row{QStringLiteral("Firefox"),
                     Family::firefox,
                     {},
                     QStringLiteral("org.mozilla.firefox"),
                     {"firefox", "firefox-esr", "firefox-bin"}},
                 "firefox", "common/.mozilla/firefox", "common/.cache/mozilla/firefox"),
        absent("Safari"),
    };
    return table;
}

const BrowserTable::Row* BrowserTable::find(const QString& name)
{
    const auto& table = rows();
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const Row& row) { return row.name == name; });
    return found == table.end() ? nullptr : &*found;
}

ProgramIdentity BrowserTable::program(const Row& row)
{
    // Starts from the row's executables; the Flatpak id and snap name are added only when the row
    // has them.
    ProgramIdentity identity{row.executables, {}};
    if (!row.flatpakId.isEmpty())
        identity.flatpakIds.push_back(row.flatpakId);
    if (!row.snapName.empty())
        identity.snapNames.push_back(row.snapName);
    return identity;
}

std::vector<BrowserTable::Install> BrowserTable::installs(const Row& row, const Places& places)
{
    // Computed before the switch for every row; the absent branch returns without using it.
    const Path sandbox = places.flatpakAppData() / row.flatpakId.toStdString();
    std::vector<Install> out;
    switch (row.family) {
    case Family::chromium:
        // Native first, then the Flatpak sandbox, each given as {data folder, cache folder}.
        // Chrome, for example, gives configHome/google-chrome with cacheHome/google-chrome, then
        // sandbox/config/google-chrome with sandbox/cache/google-chrome.
        out = {{places.configHome() / row.folder, places.cacheHome() / row.folder},
               {sandbox / "config" / row.folder, sandbox / "cache" / row.folder}};
        break;
    case Family::firefox:
        // Firefox uses fixed folder names and ignores `row.folder`, which is empty for it.
        out = {{places.home() / ".mozilla/firefox", places.cacheHome() / "mozilla/firefox"},
               {sandbox / ".mozilla/firefox", sandbox / "cache/mozilla/firefox"}};
        break;
    case Family::absent:
        return out;
    }
    if (!row.snapName.empty()) {
        const Path snapFolder = places.snapAppData() / row.snapName;
        const std::optional<Path> data = snapPlace(snapFolder, row.snapData);
        const std::optional<Path> cache = snapPlace(snapFolder, row.snapCache);
        // Both places must resolve. If either needs a current revision and none exists, the snap
        // installation is left out entirely rather than half-listed.
        if (data && cache)
            out.push_back({*data, *cache});
    }
    return out;
}

std::vector<Path> BrowserTable::allowedRoots(const Places& places)
{
    std::vector<Path> roots;
    // A linear search keeps the first occurrence in table order. This is enough for the few roots
    // the table yields.
    const auto add = [&roots](const Path& root) {
        if (std::find(roots.begin(), roots.end(), root) == roots.end())
            roots.push_back(root);
    };
    for (const Row& row : rows()) {
        for (const Install& install : installs(row, places)) {
            add(install.dataFolder);
            // A Chromium cache item is the cache folder itself, a Firefox one a folder inside it.
            add(row.family == Family::chromium ? install.cacheFolder.parent_path() : install.cacheFolder);
        }
    }
    return roots;
}

} // namespace qm
