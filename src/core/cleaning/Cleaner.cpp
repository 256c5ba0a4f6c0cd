#include "core/cleaning/Cleaner.h"

#include "core/cleaning/FileErrors.h"
#include "core/cleaning/MountTable.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace qm {

QString Cleaner::skippedForSafety()
{
    //: Why an item was not moved to the Trash or back: the safety rules keep it where it is.
    return QCoreApplication::translate("Cleaner", "Skipped for safety");
}

namespace {

bool atOrBelow(std::string_view path, std::string_view folder)
{
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

// Nothing on this platform keeps root from moving the system's own files, so the Trash refuses them
// whoever runs; /usr/local holds what the administrator installed by hand and is not among them.
bool isSystemFile(std::string_view path)
{
    static constexpr std::string_view kSystemFolders[] = {"/usr", "/etc",   "/boot",  "/bin",    "/sbin",
                                                          "/lib", "/lib32", "/lib64", "/libx32", "/var/lib"};
    if (path.starts_with("/usr/local/"))
        return false;
    return std::any_of(std::begin(kSystemFolders), std::end(kSystemFolders),
                       [&](std::string_view folder) { return atOrBelow(path, folder); });
}

// True when a mount point lies anywhere below `folder`: the rename would carry the live mount into the
// Trash, where it could not be emptied. (The top of a mount itself is refused by the Trash.)
bool holdsAMount(const std::string& folder, const MountTable& mounts)
{
    const std::string prefix = folder + '/';
    return std::any_of(mounts.mounts().begin(), mounts.mounts().end(), [&](const MountTable::Mount& mount) {
        return mount.mountPoint.native().starts_with(prefix);
    });
}

// Why the Trash must not take the entry at `path` (its folder's links resolved), or nothing.
std::optional<Error> refusal(const Path& path, const MountTable& mounts)
{
    if (isSystemFile(path.native()))
        // Not a permission denial: no folder permission would let it go, so no such hint is given.
        return Error(
            ErrorDomain::Posix, ENOTSUP,
            QCoreApplication::translate("Cleaner", "This is a system file and can't be moved to the Trash."));
    if (holdsAMount(path.native(), mounts))
        return Error(ErrorDomain::Posix, EBUSY,
                     QCoreApplication::translate(
                         "Cleaner", "This folder holds a mounted volume and can't be moved to the Trash."));
    return std::nullopt;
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

} // namespace

Cleaner::Cleaner(SafetyGuard guardrail, Trash trash)
    : m_guardrail(std::move(guardrail)), m_trash(std::move(trash))
{}

CleanReport Cleaner::clean(const std::vector<ScanItem>& items) const
{
    CleanReport report;
    const MountTable mounts = MountTable::current();
    for (const ScanItem& item : items) {
        // The guard's answer is where the move happens: the Trash opens the item's folder beneath the
        // root the guard found it under, never by this path again.
        const std::optional<AnchoredPath> place = m_guardrail.placementOf(item.url);
        if (!place) {
            //: A line of the failures of a clean; %1 is the item's name.
            report.failures.push_back(
                QCoreApplication::translate("Cleaner", "Skipped for safety: %1").arg(item.name));
            report.failureDetails.push_back(CleanFailure{item.url, item.name, skippedForSafety(), false});
            continue;
        }
        const std::optional<Error> refused = refusal(place->path(), mounts);
        const Result<Path> moved = refused ? Result<Path>(*refused) : m_trash.moveToTrash(*place);
        if (!moved) {
            const QString reason = moved.error().description();
            //: A line of the failures of a clean: %1 is the item's name, %2 why it could not be moved.
            report.failures.push_back(
                QCoreApplication::translate("Cleaner", "%1: %2").arg(item.name, reason));
            report.failureDetails.push_back(
                CleanFailure{item.url, item.name, reason, FileErrors::isPermissionDenied(moved.error())});
            continue;
        }
        TrashedItem trashed;
        // As the Trash records it ("app/" and "app/." are "app"), so that undo finds the same place.
        trashed.original = FileSystem::standardize(item.url);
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
    const auto notRestored = [&result](const TrashedItem& item, NotRestored::State state, Error error) {
        result.notRestored.push_back(NotRestored{item, state, std::move(error)});
    };
    for (const TrashedItem& item : report.trashed) {
        const Path original = FileSystem::standardize(item.original);
        if (fs.exists(original)) {
            ++result.skippedRecreated;
            notRestored(item, NotRestored::State::placeTaken, Error::posix(EEXIST));
            continue;
        }
        if (const std::optional<Error> changed = changedSince(fs, item)) {
            notRestored(item, NotRestored::State::gone, *changed);
            continue;
        }
        // Judged again now, and the restore made through the answer: a parent swapped for a link since
        // the clean, or during this undo, must not carry the restore elsewhere. A refused item stays in
        // the Trash as it was.
        const std::optional<AnchoredPath> place = m_guardrail.placementOf(original);
        if (!place) {
            const bool recorded = Trash::recordedOriginal(item.inTrash).has_value();
            notRestored(item, recorded ? NotRestored::State::inTrash : NotRestored::State::gone,
                        recorded ? Error(ErrorDomain::Posix, ECANCELED, skippedForSafety())
                                 : Error::posix(ENOENT));
            continue;
        }
        // The inode may have gone to another file since: only the item whose info file still names
        // this place is ours to move back. A missing info file counts as gone too.
        if (Trash::recordedOriginal(item.inTrash) != place->path()) {
            notRestored(item, NotRestored::State::gone, Error::posix(ESTALE));
            continue;
        }
        const auto restored = m_trash.restore(item.inTrash, *place);
        if (restored) {
            ++result.restored;
        } else if (restored.error().isPosix(EEXIST)) {
            ++result.skippedRecreated; // something appeared at the original place after the check
            notRestored(item, NotRestored::State::placeTaken, restored.error());
        } else {
            // A full disk or a volume turned read-only fails the move before anything moved; whether the
            // item is still there as trashed is asked again rather than assumed.
            const bool intact = !changedSince(fs, item) && Trash::recordedOriginal(item.inTrash).has_value();
            notRestored(item, intact ? NotRestored::State::inTrash : NotRestored::State::gone,
                        restored.error());
        }
    }
    return result;
}

} // namespace qm
