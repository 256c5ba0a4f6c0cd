/*
 * Joins guard scopes: their paths merge without duplicates, and undo scopes merge by link mode so
 * each mode keeps one guard scope.
 */
#include "core/model/UndoScope.h"

#include <algorithm>

namespace qm {
namespace {

void addMissing(std::vector<Path>& to, const std::vector<Path>& from)
{
    for (const Path& path : from) {
        // Paths are compared by their native bytes, so "/a/b" and "/a//b" both stay; each check
        // scans the whole list.
        if (std::none_of(to.begin(), to.end(), [&](const Path& p) { return p.native() == path.native(); }))
            to.push_back(path);
    }
}

} // namespace

GuardScope GuardScope::joined(const GuardScope& other) const
{
    GuardScope out = *this;
    addMissing(out.roots, other.roots);
    addMissing(out.items, other.items);
    return out;
}

UndoScope::UndoScope(GuardScope scope)
{
    // Dropping an empty scope keeps `empty()` true for a record that admits nothing.
    if (!scope.empty())
        scopes.push_back(std::move(scope));
}

bool UndoScope::empty() const
{
    return std::all_of(scopes.begin(), scopes.end(), [](const GuardScope& scope) { return scope.empty(); });
}

UndoScope UndoScope::joined(const UndoScope& other) const
{
    UndoScope out = *this;
    for (const GuardScope& scope : other.scopes) {
        // A mode already present absorbs the incoming scope; otherwise the scope is appended.
        const auto same = std::find_if(out.scopes.begin(), out.scopes.end(),
                                       [&](const GuardScope& s) { return s.finalLink == scope.finalLink; });
        if (same == out.scopes.end())
            out.scopes.push_back(scope);
        else
            *same = same->joined(scope);
    }
    return out;
}

} // namespace qm
