/*
 * Converts a SafetyGuard to the normalised roots, items and final-link rule it holds, and back;
 * each rebuilt guard reads the trash folders and mount table afresh.
 */
#include "core/cleaning/GuardScope.h"

namespace qm {

GuardScope scopeOf(const SafetyGuard& guard)
{
    return GuardScope{guard.allowedRoots(), guard.allowedItems(), guard.finalLink()};
}

SafetyGuard guardOf(const GuardScope& scope)
{
    return SafetyGuard(scope.roots, scope.items, scope.finalLink);
}

std::vector<SafetyGuard> guardsOf(const UndoScope& scope)
{
    std::vector<SafetyGuard> out;
    // One guard per stored scope, kept in the scopes' order.
    out.reserve(scope.scopes.size());
    for (const GuardScope& one : scope.scopes)
        out.push_back(guardOf(one));
    return out;
}

} // namespace qm
