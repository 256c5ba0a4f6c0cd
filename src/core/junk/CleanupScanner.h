#pragma once

#include "core/cleaning/BoundedSizer.h"
#include "core/cleaning/CoverageFlag.h"
#include "core/cleaning/SafetyGuard.h"
#include "core/model/JunkCategory.h"
#include "core/model/JunkKind.h"
#include "core/model/ScanItem.h"
#include "platform/AppLocator.h"
#include "platform/FileSystem.h"
#include "platform/Places.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace qm {

// The junk scanner of a home folder: the root table of every junk kind, the guard a clean of them is
// checked against, and the scan that measures their children and, for App Leftovers, asks the leftover
// finder what no installed application owns. A plain value holding its sizer (`BoundedSizer`, whose
// `size` and `sizeChildren` it forwards), the home's places and what the App Leftovers kind needs to
// know the installed applications; copies are cheap and may be used from several threads at once.
class CleanupScanner
{
public:
    // What of a root row is offered: every direct child, only the regular files named as logs (see
    // `isLogName`; never a folder), those and the folders of one session each named by when it began
    // (see `isSessionStampName`) and the text logs named by their session (see `isDatedLogName`; an
    // application's own "logs" folder), or the row's path itself (a
    // single file such as a session's error log).
    enum class RowShape { children, logChildren, appLogs, itself };
    // One root of a junk kind. Items of a labelled row are named "<label> · <child name>", those of an
    // unlabelled row by the child's name alone (an `itself` row's item by its label, else its own name).
    // Children named in `excludedNames` are left out, and with `skipMounts` so is every child that is the
    // mount point of another file system (it is never measured through).
    struct RootRow
    {
        std::optional<QString> label;
        Path url;
        RowShape shape = RowShape::children;
        std::vector<Path> excludedNames;
        bool skipMounts = false;
        // Exact names a `logChildren` or `appLogs` row offers as logs besides those `isLogName` knows
        // (Steam's "stderr.txt").
        std::vector<Path> logNames = {};

        bool operator==(const RootRow&) const = default;
    };
    // A kind with its root rows, in table order.
    struct KindRoots
    {
        JunkKind kind = JunkKind::userCaches;
        std::vector<RootRow> roots;

        bool operator==(const KindRoots&) const = default;
    };
    // What `scanChildren` found below one root: the items, largest first, and whether the list or a
    // size may be short.
    struct ChildScan
    {
        std::vector<ScanItem> items;
        bool incomplete = false;
    };
    // Receives a progress report: the fraction of the planned kinds begun (0 to 1) and the title of
    // the kind concerned.
    using Progress = std::function<void(double fraction, const QString& title)>;

    // The sizer's caps: entries and seconds of real time per junk item and leftover.
    static constexpr qint64 kNodeLimit = BoundedSizer::kNodeLimit;
    static constexpr double kDeadlineSeconds = BoundedSizer::kDeadlineSeconds;

    // With no arguments: the real file system, the current user's places (home, XDG homes) and "/" as
    // the system root. The application look-up (null: the inventory's own index) only serves the App
    // Leftovers kind, which lists the installed applications before it calls anything orphaned.
    explicit CleanupScanner(FileSystem fileManager = {}, Places places = Places::current(),
                            std::shared_ptr<const AppLocator> appLocator = nullptr);
    // The places of `home` laid out with this platform's defaults (no XDG variable is read) and
    // `systemRoot`, as `Places::resolve(home, {}, systemRoot)` gives them.
    CleanupScanner(FileSystem fileManager, const Path& home, const Path& systemRoot = Path("/"),
                   std::shared_ptr<const AppLocator> appLocator = nullptr);

    // The places of `home` the App Leftovers kind reads, as `Places::of` gives them.
    static Places placesOf(const Path& home, const Path& systemRoot = Path("/"));

    const FileSystem& fileManager() const { return m_sizer.fileManager(); }
    const Places& places() const { return m_places; }
    const Path& home() const { return m_places.home(); }
    const Path& systemRoot() const { return m_places.systemRoot(); }

    // The root rows of every kind, one entry per kind in display order:
    // - caches: the children of the cache home, except the folders the developer-cache rows name
    //   there, "doc" (the document portal's mount) and any child that is another mount; then each
    //   sandboxed application's own cache home as one item named by the application (Flatpak's
    //   ~/.var/app/<id>/cache; a snap's ~/snap/<name>/common/.cache and its revisions' .cache, the
    //   current one first), only where it is a folder and not a link;
    // - logs: ~/.xsession-errors and ~/.xsession-errors.old themselves, the log files of <data
    //   home>/xorg, <data home>/sddm and ~/.npm/_logs, and the log files and dated session folders of
    //   the "logs" folder of each application folder in the config home and then the data home
    //   (labelled with the application folder's name), then of those in each Flatpak application's
    //   own config and data folders (~/.var/app/<id>/config and data, labelled with the id), except a
    //   chat client's (HexChat, XChat), whose logs are conversations; never the state home;
    // - saved state: no row (this platform keeps no such place);
    // - developer caches, labelled: npm, pnpm (<data home>/pnpm/store), Yarn (berry's ~/.yarn/berry/cache
    //   and classic's <cache home>/yarn), Gradle, Maven, Go modules (~/go/pkg/mod), the Go build cache
    //   (<cache home>/go-build, one item for the whole folder) and Cargo; then the downloaded models of
    //   the cache home, which no application recreates offline: Hugging Face's models and datasets
    //   (<cache home>/huggingface/hub and datasets; never its login token beside them), PyTorch's
    //   (<cache home>/torch), Whisper's and GPT4All's;
    // - App Leftovers: the leftover finder's orphan roots.
    // Reads only the listings of the config and data homes and of each Flatpak application's (the
    // application folders that keep logs), of ~/.var/app, ~/snap and each snap's folder, and each snap's
    // `current` link.
    static std::vector<KindRoots> roots(const Places& places);
    // The paths of the rows of `kinds` (their order and repeats do not matter) in table order: the
    // allowed roots (folder rows) and allowed items (`itself` rows) of `guard`.
    static std::vector<Path> allowedRoots(const Places& places, const std::vector<JunkKind>& kinds);
    // The guard a clean or an undo of what a scan of `kinds` found is checked against: the folders of
    // their rows as allowed roots, the single files of `itself` rows as allowed items.
    static SafetyGuard guard(const Places& places, const std::vector<JunkKind>& kinds);

    // True for a name that says it is a log: "*.log", "*.log.<digits>", "*_log.txt",
    // "*_log.previous.txt", "logs", or "<log name>.old".
    static bool isLogName(const Path& name);

    // True for the name of a folder holding one session's logs, named by when the session began: a date
    // and a time of day to the second, as 14 digits (year, month, day, hour, minute, second) with "T",
    // "-", "_" or "." between them at most one each ("20240101T101010", "2024-01-01T10-10-10"). A
    // month, day or time that cannot be is no stamp.
    static bool isSessionStampName(const Path& name);
    // Whether `name` is a text log named by when its session began, as OBS names its logs
    // ("2024-03-05 14-22-10.txt"): a session stamp (see `isSessionStampName`, blanks also separating)
    // and ".txt". Offered only in an application's own "logs" folder.
    static bool isDatedLogName(const Path& name);

    // Scans the planned kinds (the entries of `roots(places())` whose kind is in `kinds`, in table
    // order, each once) and returns one category per kind scanned, in that order. Before each kind
    // it reports (i / n, the kind's title), and at the end (1.0, the last planned kind's title, or ""
    // when nothing was planned), also after a cancellation. Caches, logs and saved state come
    // preselected, developer caches and leftovers not; 0-byte children are left out; each
    // category's items are largest first (equal sizes keep root, then listing order). No item lies
    // inside another or at another's path: of such a pair only the outer (or the first) is offered, which
    // counts what it holds (a removed Flatpak's folder among the leftovers takes its cache home). A scan
    // without App Leftovers still looks for the leftovers, and offers nothing inside one of them.
    // Synchronous and blocking: run it on a worker thread. `progress` is called on that thread, in
    // order, and must not block; a caller with a GUI posts each report to its own thread (so a
    // report may land after the result). When `stop` is triggered the categories made so far are
    // returned, the kind under way with the items measured so far and no kind after it;
    // cancellation itself marks nothing incomplete.
    std::vector<JunkCategory> scanAll(const std::vector<JunkKind>& kinds, const Progress& progress,
                                      std::stop_token stop = {}) const;

    // The items of one root: each direct child (hidden ones included) measured with `size` (entry
    // cap not counted, 90 s each, a coverage flag of its own), named after `label` as RootRow says,
    // selected when `selected`, with its modification time; 0-byte children are left out. Children
    // are measured by up to one cached walker thread per processor at once, each walking the next
    // child itself (no thread start or hand-off per child), while the caller watches each child's
    // deadline and cancellation; the result is that of one by one in listing order. Incomplete when a folder
    // is there but cannot be listed, a measurement met a denial or its deadline, or a 0-byte child could not
    // be read; a missing root is simply empty, and a root that resolves to the home folder or a folder above
    // it is skipped as empty and complete. When `stop` is triggered no further child is begun and the items
    // measured so far are returned.
    // `deadline` is each child's limit in seconds; every caller keeps the default, tests pass a short one.
    ChildScan scanChildren(const Path& of, const std::optional<QString>& label, bool selected,
                           std::stop_token stop = {}, double deadline = kDeadlineSeconds) const;
    // The items of one root row as `scanChildren` finds them, keeping to the row's shape, excluded
    // names and mounts; an `itself` row offers its own path (a missing one offers nothing, a folder
    // is measured whole).
    ChildScan scanRow(const RootRow& row, bool selected, std::stop_token stop = {},
                      double deadline = kDeadlineSeconds) const;

    // What measuring one child found, and the measurements of several (see `BoundedSizer`).
    using ChildSize = BoundedSizer::ChildSize;
    using ChildSizes = BoundedSizer::ChildSizes;
    // Measures the children `names` of `of` with the sizer: `BoundedSizer::sizeChildren`.
    ChildSizes sizeChildren(const Path& of, const std::vector<Path>& names, std::stop_token stop = {},
                            double deadline = kDeadlineSeconds) const;

    // The allocated size of `of` in bytes, measured with the sizer: `BoundedSizer::size`.
    qint64 size(const Path& of, const std::vector<Path>& excluding, qint64 nodeLimit,
                bool flagCapAsIncomplete, double deadline, CoverageFlag* coverage,
                std::stop_token stop) const;

private:
    JunkCategory scanLeftovers(std::stop_token stop) const;
    ChildScan measureNames(const Path& of, const std::vector<Path>& names, bool listingIncomplete,
                           const std::optional<QString>& label, bool selected, std::stop_token stop,
                           double deadline) const;

    BoundedSizer m_sizer;
    Places m_places;
    std::shared_ptr<const AppLocator> m_appLocator;
};

} // namespace qm
