#include "core/cleaning/Cleaner.h"

#include "core/cleaning/FileErrors.h"
#include "core/cleaning/GuardScope.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <set>
#include <utility>

namespace qm {

QString Cleaner::skippedForSafety()
{
    //: Why an item was not moved to the Trash or back: the safety rules keep it where it is.
    return QCoreApplication::translate("Cleaner", "Skipped for safety");
}

namespace {

// The guard's refusal as a report carries it, in the user's language. Not a permission denial: no
// folder permission would let such an item go, so no such hint is given.
Error errorFor(SafetyGuard::Refusal refusal)
{
    switch (refusal) {
    case SafetyGuard::Refusal::systemFolder:
        return Error(
            ErrorDomain::Posix, ENOTSUP,
            QCoreApplication::translate("Cleaner", "This is a system file and can't be moved to the Trash."));
    case SafetyGuard::Refusal::holdsAMount:
        return Error(ErrorDomain::Posix, EBUSY,
                     QCoreApplication::translate(
                         "Cleaner", "This folder holds a mounted volume and can't be moved to the Trash."));
    case SafetyGuard::Refusal::malformed:
    case SafetyGuard::Refusal::outsideTheRoots:
    case SafetyGuard::Refusal::trashFolder:
        break;
    }
    return Error(ErrorDomain::Posix, ECANCELED, Cleaner::skippedForSafety());
}

// True when the safety rules alone keep the item, with nothing more to say than that.
bool skippedForSafetyAlone(SafetyGuard::Refusal refusal)
{
    return refusal != SafetyGuard::Refusal::systemFolder && refusal != SafetyGuard::Refusal::holdsAMount;
}

// Why the Trash copy of `item` can no longer be taken for the item that was trashed, or nothing when
// it still can: its identity (device and inode, and the birth marks where they were recorded), as `fs`
// reads it now, must still match.
std::optional<Error> changedSince(const FileSystem& fs, const TrashedItem& item)
{
    if (!item.fileID)
        return Error::posix(ENODATA); // never identified: nothing tells it from another file
    const Result<FileIdentity> now = fs.identity(item.inTrash);
    if (!now)
        return Error::posix(ENOENT);
    if (now->id.toText() != *item.fileID)
        return Error::posix(ESTALE);
    // Once the Trash is emptied elsewhere, a new file may get the same inode and, trashed from
    // the same place, the same info file: only its birth marks tell it from ours.
    if (item.birth.known() && !item.birth.matches(now->birth))
        return Error::posix(ESTALE);
    return std::nullopt;
}

// The paths an undo put back or made on the way, as raw bytes: an item whose place is one of them, or
// lies inside one, was kept out by that undo itself.
class MadeByThisUndo
{
public:
    // Notes the folders missing on the way to `original` (standardised), which the restore will make.
    void missingFoldersOf(const FileSystem& fs, const Path& original)
    {
        for (Path folder = original.parent_path();
             folder != folder.root_path() && !folder.empty() && !fs.exists(folder);
             folder = folder.parent_path())
            m_paths.insert(folder.native());
    }
    void restored(const Path& original) { m_paths.insert(original.native()); }
    // `original` (standardised) is, or lies inside, what this undo put back or made.
    bool holds(const Path& original) const
    {
        if (m_paths.empty())
            return false;
        for (Path p = original; !p.empty() && p != p.root_path(); p = p.parent_path()) {
            if (m_paths.contains(p.native()))
                return true;
        }
        return false;
    }

private:
    std::set<Path::string_type> m_paths;
};

// The order an undo walks `trashed` in (indexes): the last cleaned first, so a folder comes back before
// what lay inside it and of two items trashed from one place the later one; then, keeping that order
// otherwise, every item after the items it lay inside, so a folder trashed after something inside it
// was trashed and made again still comes back first.
std::vector<std::size_t> undoOrder(const std::vector<TrashedItem>& trashed)
{
    std::vector<std::size_t> order(trashed.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = order.size() - 1 - i;
    std::vector<std::size_t> depth(trashed.size());
    for (std::size_t i = 0; i < trashed.size(); ++i) {
        const Path original = FileSystem::standardize(trashed[i].original);
        depth[i] = std::size_t(std::distance(original.begin(), original.end()));
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return depth[a] < depth[b]; });
    return order;
}

std::vector<SafetyGuard> atLeastOne(std::vector<SafetyGuard> guards)
{
    if (guards.empty())
        guards.emplace_back(); // admits nothing
    return guards;
}

} // namespace

Cleaner::Cleaner(SafetyGuard guardrail, Trash trash)
    : m_guards{std::move(guardrail)}, m_trash(std::move(trash))
{}

Cleaner::Cleaner(std::vector<SafetyGuard> guards, Trash trash)
    : m_guards(atLeastOne(std::move(guards))), m_trash(std::move(trash))
{}

UndoResult Cleaner::undoWithinScope(const CleanReport& report, const Trash& trash)
{
    return Cleaner(guardsOf(report.scope), trash).undo(report);
}

SafetyGuard::Placement Cleaner::placementOf(const Path& path) const
{
    std::optional<SafetyGuard::Refusal> refusal;
    for (const SafetyGuard& guard : m_guards) {
        SafetyGuard::Placement place = guard.placementOf(path);
        if (place)
            return place;
        if (!refusal || *refusal == SafetyGuard::Refusal::outsideTheRoots)
            refusal = place.error();
    }
    return *refusal;
}

CleanReport Cleaner::clean(const std::vector<ScanItem>& items) const
{
    CleanReport report;
    for (const SafetyGuard& guard : m_guards)
        report.scope = report.scope.joined(UndoScope(scopeOf(guard)));
    for (const ScanItem& item : items) {
        // The guard's answer is where the move happens: the Trash opens the item's folder beneath the
        // root the guard found it under, never by this path again.
        const SafetyGuard::Placement place = placementOf(item.url);
        if (!place && skippedForSafetyAlone(place.error())) {
            //: A line of the failures of a clean; %1 is the item's name.
            report.failures.push_back(
                QCoreApplication::translate("Cleaner", "Skipped for safety: %1").arg(item.name));
            report.failureDetails.push_back(CleanFailure{item.url, item.name, skippedForSafety(), false});
            continue;
        }
        const Result<Path> moved =
            place ? m_trash.moveToTrash(*place) : Result<Path>(errorFor(place.error()));
        if (!moved) {
            const QString reason = moved.error().description();
            //: A line of the failures of a clean: %1 is the item's name, %2 why it could not be moved.
            report.failures.push_back(QCoreApplication::translate("Shared", "%1: %2").arg(item.name, reason));
            report.failureDetails.push_back(
                CleanFailure{item.url, item.name, reason, FileErrors::isPermissionDenied(moved.error())});
            continue;
        }
        TrashedItem trashed;
        // As the Trash records it ("app/" and "app/." are "app"), so that undo finds the same place.
        trashed.original = FileSystem::standardize(item.url);
        trashed.placed = place->path();
        trashed.inTrash = *moved;
        trashed.bytes = item.bytes;
        if (const Result<FileIdentity> identity = m_trash.fileSystem().identity(trashed.inTrash)) {
            trashed.fileID = identity->id.toText();
            trashed.birth = identity->birth;
        }
        report.trashed.push_back(std::move(trashed));
    }
    return report;
}

UndoResult Cleaner::undo(const CleanReport& report) const
{
    const FileSystem& fs = m_trash.fileSystem();
    UndoResult result;
    result.total = qint64(report.trashed.size());
    // By the item's place in the report.
    std::vector<std::pair<std::size_t, NotRestored>> left;
    std::size_t index = 0;
    const auto notRestored = [&](const TrashedItem& item, NotRestored::State state, Error error) {
        left.emplace_back(index, NotRestored{item, state, std::move(error)});
    };
    // Still lies in the Trash as it was trashed, its info file naming a place.
    const auto intact = [&](const TrashedItem& item) {
        return !changedSince(fs, item) && m_trash.originalOf(item.inTrash).has_value();
    };
    MadeByThisUndo made;
    for (const std::size_t at : undoOrder(report.trashed)) {
        index = at;
        const TrashedItem& item = report.trashed[index];
        const Path original = FileSystem::standardize(item.original);
        if (fs.exists(original)) {
            if (made.holds(original) && intact(item)) {
                // Taken by what this undo put back: its fault, not the user's, so it stays on offer.
                notRestored(item, NotRestored::State::inTrash, Error::posix(EEXIST));
                continue;
            }
            ++result.skippedRecreated;
            notRestored(item, NotRestored::State::placeTaken, Error::posix(EEXIST));
            continue;
        }
        if (const std::optional<Error> changed = changedSince(fs, item)) {
            notRestored(item, NotRestored::State::gone, *changed);
            continue;
        }
        // The inode may have gone to another file since: only the item whose info file still names
        // its place is ours to move back. A missing info file counts as gone.
        const std::optional<Path> recorded = m_trash.originalOf(item.inTrash);
        // Judged again now, and the restore made through the answer: a parent swapped for a link since
        // the clean, or during this undo, must not carry the restore elsewhere. A refused item stays in
        // the Trash as it was.
        const SafetyGuard::Placement place = placementOf(original);
        if (!place) {
            notRestored(item, recorded ? NotRestored::State::inTrash : NotRestored::State::gone,
                        recorded ? errorFor(place.error()) : Error::posix(ENOENT));
            continue;
        }
        if (recorded != place->path()) {
            // An info file that still names the place the clean wrote it from while the guard places
            // the item elsewhere (a folder on the way became a link) keeps the item where it is, still
            // ours. Like is compared with like: the clean's placement, never links resolved now, when a
            // folder below may have become a link since.
            const bool ours = recorded && *recorded == item.placed.value_or(original);
            notRestored(item, ours ? NotRestored::State::inTrash : NotRestored::State::gone,
                        ours ? errorFor(SafetyGuard::Refusal::outsideTheRoots) : Error::posix(ESTALE));
            continue;
        }
        made.missingFoldersOf(fs, original);
        const auto restored = m_trash.restore(item.inTrash, *place);
        if (restored) {
            ++result.restored;
            made.restored(original);
        } else if (restored.error().isPosix(EEXIST)) {
            ++result.skippedRecreated; // something appeared at the original place after the check
            notRestored(item, NotRestored::State::placeTaken, restored.error());
        } else {
            // A full disk or a volume turned read-only fails the move before anything moved; whether the
            // item is still there as trashed is asked again rather than assumed.
            notRestored(item, intact(item) ? NotRestored::State::inTrash : NotRestored::State::gone,
                        restored.error());
        }
    }
    // In the report's order.
    std::sort(left.begin(), left.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& entry : left)
        result.notRestored.push_back(std::move(entry.second));
    return result;
}

} // namespace qm
