#pragma once

#include "core/model/FinalLink.h"
#include "platform/FileSystem.h"

#include <vector>

namespace qm {

// What one guard was made from: the roots whose contents it admits, the items it admits one by one and
// how it judges a final link. A plain value: it reads nothing, and a guard is made from it in cleaning/
// (`guardOf`).
struct GuardScope
{
    std::vector<Path> roots;
    std::vector<Path> items;
    FinalLink finalLink = FinalLink::resolved;

    // Neither roots nor items.
    bool empty() const { return roots.empty() && items.empty(); }
    // This scope with the roots and items of `other` that it lacks added after its own, compared byte for
    // byte as given (not normalised). Keeps this scope's link mode.
    GuardScope joined(const GuardScope& other) const;

    bool operator==(const GuardScope&) const = default;
};

// What an undo of a record is judged by: the scopes of the guards its cleans moved under, at most one
// per link mode (the scopes of one mode joined, in the order they were recorded). An item is admitted
// back when any of them admits it, as one of them admitted it when it went. Kept with the record (in
// its `CleanReport`), so the undo is judged by the clean's own guard and never by a later scan's.
struct UndoScope
{
    std::vector<GuardScope> scopes;

    UndoScope() = default;
    // One guard's scope (none when it is empty).
    explicit UndoScope(GuardScope scope);

    // No scope: such a record's undo admits nothing.
    bool empty() const;
    // This scope with each of `other`'s joined to the scope of its link mode (added after the others
    // when this one has none of that mode).
    UndoScope joined(const UndoScope& other) const;

    bool operator==(const UndoScope&) const = default;
};

} // namespace qm
