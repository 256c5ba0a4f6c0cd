#include "core/cleaning/Cleaner.h"

#include "core/cleaning/FileErrors.h"

#include <QCoreApplication>

#include <cerrno>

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

} // namespace

Cleaner::Cleaner(SafetyGuard guardrail, Trash trash)
    : m_guardrail(std::move(guardrail)), m_trash(std::move(trash))
{}

CleanReport Cleaner::clean(const std::vector<ScanItem>& items) const
{
    CleanReport report;
    for (const ScanItem& item : items) {
        // The guard's answer is where the move happens: the Trash opens the item's folder beneath the
        // root the guard found it under, never by this path again.
        const SafetyGuard::Placement place = m_guardrail.placementOf(item.url);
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
        const SafetyGuard::Placement place = m_guardrail.placementOf(original);
        if (!place) {
            const bool recorded = Trash::recordedOriginal(item.inTrash).has_value();
            notRestored(item, recorded ? NotRestored::State::inTrash : NotRestored::State::gone,
                        recorded ? errorFor(place.error()) : Error::posix(ENOENT));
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
