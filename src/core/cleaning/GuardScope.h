#pragma once

#include "core/cleaning/SafetyGuard.h"
#include "platform/FileSystem.h"

#include <vector>

namespace qm {

// What a removal widened its guard with beyond a module's own roots: roots whose contents are admitted
// and items admitted one by one (`SafetyGuard`'s two lists). Kept beside the undo record of what that
// removal moved, so the restore is admitted by the same guard and nothing else is once the record is
// gone. A plain value; it reads nothing until a guard is made from it.
struct GuardScope
{
    std::vector<Path> roots;
    std::vector<Path> items;

    // Neither roots nor items.
    bool empty() const { return roots.empty() && items.empty(); }
    // This scope with the roots and items of `other` that it lacks added after its own, compared byte for
    // byte as given (not normalised).
    GuardScope joined(const GuardScope& other) const;
    // A guard admitting `ownRoots` (first, in their order) and this scope.
    SafetyGuard guardWith(const std::vector<Path>& ownRoots) const;

    bool operator==(const GuardScope&) const = default;
};

} // namespace qm
