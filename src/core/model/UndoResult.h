#pragma once

#include "core/model/TrashedItem.h"
#include "platform/Error.h"

#include <QtGlobal>

#include <vector>

namespace qm {

// One trashed item an undo did not move back, what became of it and why.
struct NotRestored
{
    enum class State {
        // Left in the Trash because something exists at its original place again; counted as handled.
        placeTaken,
        // The move back failed and the item still lies in the Trash as it was trashed (its identity and
        // its info file checked after the failure), so a later undo may move it back.
        inTrash,
        // Not in the Trash as trashed any more, or no longer known to be: removed, replaced, never
        // identified, or its info file no longer names its place.
        gone,
    };

    TrashedItem item;
    State state = State::gone;
    // Why it did not go back: the failed move's error for `inTrash`, EEXIST for `placeTaken`.
    Error error;
};

// The result of one undo. `total` may exceed `restored + skippedRecreated`: items whose identity
// changed, whose Trash copy is gone, that had no identity or whose move back failed count in
// neither; `notRestored` tells them apart.
struct UndoResult
{
    qint64 restored = 0;
    qint64 skippedRecreated = 0; // left in the Trash because something exists at the original path again
    qint64 total = 0;            // trashed records in the report
    // Every record that did not come back, in the report's order, skipped ones included. An undo
    // worded only by its counts leaves it empty: its shortfall then counts as gone.
    std::vector<NotRestored> notRestored{};

    // The items of `notRestored` that still lie in the Trash after a failed move back.
    qint64 stillInTrash() const;
    // The items neither restored, skipped nor still in the Trash (at least 0).
    qint64 gone() const;

    // Compares the counts only: `notRestored` follows from the report and the file system, and tests
    // that speak of it look at it themselves.
    bool operator==(const UndoResult& other) const
    {
        return restored == other.restored && skippedRecreated == other.skippedRecreated &&
               total == other.total;
    }
};

} // namespace qm
