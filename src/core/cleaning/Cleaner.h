#pragma once

#include "core/cleaning/SafetyGuard.h"
#include "core/model/CleanReport.h"
#include "core/model/ScanItem.h"
#include "core/model/UndoResult.h"
#include "platform/Trash.h"

#include <optional>
#include <vector>

namespace qm {

// The trash-first remover behind every removal: each item the guard admits is moved to the
// Trash and recorded with its file identity, so that an undo moves exactly that file back.
// Nothing is deleted. The moves, and every reading of a Trash copy's identity, go through the given
// Trash's file system. Synchronous and stateless; run it off the GUI thread.
class Cleaner
{
public:
    Cleaner(SafetyGuard guardrail, Trash trash = Trash());

    // Moves every given item (selected or not: the caller decides) to the Trash, in order, with
    // no early stop. Refused and failed items are reported; the others are recorded as trashed,
    // under their standardised path. Each move happens where the guard placed the item (its folder
    // opened beneath the admitting root without following links), so the info file records the path
    // with its folder's links resolved. What the guard refuses fails before anything moves: an item in
    // the system's own folders and a folder with a mount point below it with their reasons in words,
    // whoever runs, every other refusal as skipped for safety.
    CleanReport clean(const std::vector<ScanItem>& items) const;

    // Moves back each trashed item whose recorded identity (device and inode, and the birth marks
    // where they were recorded) still matches, whose info file still names its original place, whose
    // original place is free and which the guard still admits; each goes back through the guard's
    // placement of its original place, the missing folders on the way made without following links.
    // Never replaces anything. Every item that did not come back is listed with what became of it and
    // why: left because its place is taken, still in the Trash after a failed move (a full disk, a
    // read-only volume, a refusal: a later undo may take it back), or gone from the Trash as trashed.
    UndoResult undo(const CleanReport& report) const;

    // Why the guard kept an item where it is, in the user's language: every failure line of a
    // refusal starts with it. Says nothing of failures of the move itself.
    static QString skippedForSafety();

    const SafetyGuard& guardrail() const { return m_guardrail; }

private:
    SafetyGuard m_guardrail;
    Trash m_trash;
};

} // namespace qm
