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
    // Judged by several guards: an item goes, or comes back, where the first guard that admits it
    // places it. Refused when none admits it, for the reason of the first that names more than being
    // outside its roots. At least one guard.
    Cleaner(std::vector<SafetyGuard> guards, Trash trash = Trash());

    // The undo of `report` judged by the scope of the guards its cleans moved under, the guards made
    // now (the trash folders and the mount table read at this call); a report without a scope gets
    // nothing back. What every module's undo runs, so that no later scan decides what may come back.
    static UndoResult undoWithinScope(const CleanReport& report, const Trash& trash = Trash());

    // Moves every given item (selected or not: the caller decides) to the Trash, in order, with
    // no early stop. Refused and failed items are reported; the others are recorded as trashed,
    // under their standardised path. Each move happens where the guard placed the item (its folder
    // opened beneath the admitting root without following links), so the info file records the path
    // with its folder's links resolved. What the guard refuses fails before anything moves: an item in
    // the system's own folders and a folder with a mount point below it with their reasons in words,
    // whoever runs, every other refusal as skipped for safety. The report's scope is this cleaner's
    // guards' (as they normalised it).
    CleanReport clean(const std::vector<ScanItem>& items) const;

    // Moves back each trashed item whose recorded identity (device and inode, and the birth marks
    // where they were recorded) still matches, whose info file (read through the Trash's file system)
    // still names its original place, whose original place is free and which the guard still admits;
    // each goes back through the guard's placement of its original place, the missing folders on the
    // way made without following links. The record is walked from its last item to its first, so a
    // folder comes back before anything that lay inside it. Never replaces anything. Every item that
    // did not come back is listed, in the report's order, with what became of it and why: left because
    // its place is taken (by something this undo did not put there), still in the Trash (a failed move:
    // a full disk, a read-only volume; a refusal, the guard now placing it elsewhere than its info file
    // names; or its place taken by what this undo itself put back or made on the way, EEXIST: a later
    // undo may take it back), or gone from the Trash as trashed.
    UndoResult undo(const CleanReport& report) const;

    // Why the guard kept an item where it is, in the user's language: every failure line of a
    // refusal starts with it. Says nothing of failures of the move itself.
    static QString skippedForSafety();

    // The first guard.
    const SafetyGuard& guardrail() const { return m_guards.front(); }

private:
    // Where the first guard that admits `path` places it, or the refusal that tells most.
    SafetyGuard::Placement placementOf(const Path& path) const;

    std::vector<SafetyGuard> m_guards;
    Trash m_trash;
};

} // namespace qm
