#pragma once

#include "core/model/CleanFailure.h"
#include "core/model/TrashedItem.h"
#include "core/model/UndoScope.h"

#include <QString>

#include <set>
#include <string>
#include <vector>

namespace qm {

// A unit of the user's service manager a clean stopped before it moved the unit's files, so that its
// undo can make the manager read them again and start what ran before.
struct StoppedUnit
{
    std::string name;       // the unit's name, e.g. "sd-pam.timer" (checked as one before it was stopped)
    bool wasActive = false; // it was active when the clean stopped it
    // Its file stayed (a drop-in of the user's for it was removed): the clean started it again when it
    // had been active, and an undo restarts it so it runs with the drop-in put back.
    bool kept = false;

    bool operator==(const StoppedUnit&) const = default;
};

// The result of one clean, and the handle an undo takes back. `failures` and `failureDetails`
// run in parallel: entry i of both describes the same item. `scope` is what the clean's guard was made
// from, which the undo of `trashed` is judged by; reports joined into one record join their scopes.
struct CleanReport
{
    std::vector<TrashedItem> trashed;
    std::vector<QString> failures; // "Skipped for safety: <name>" or "<name>: <reason>"
    std::vector<CleanFailure> failureDetails;
    UndoScope scope;
    // The user units the clean stopped, in the order it named them; its undo reloads the manager and
    // starts those that were active again. Empty for every clean that stops nothing.
    std::vector<StoppedUnit> stoppedUnits = {};

    // Byte-count text of everything trashed.
    QString formattedFreed() const;
    // The failures that were permission denials, in order.
    std::vector<CleanFailure> permissionDenied() const;
    // The paths the trashed items were moved from, as raw bytes (as the cleaner recorded them:
    // standardised), for comparing a list's paths byte for byte.
    std::set<Path::string_type> trashedOriginals() const;
};

} // namespace qm
