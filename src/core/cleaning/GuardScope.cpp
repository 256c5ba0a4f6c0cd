#include "core/cleaning/GuardScope.h"

#include <algorithm>

namespace qm {
namespace {

void addMissing(std::vector<Path>& to, const std::vector<Path>& from)
{
    for (const Path& path : from) {
        if (std::none_of(to.begin(), to.end(), [&](const Path& p) { return p.native() == path.native(); }))
            to.push_back(path);
    }
}

} // namespace

GuardScope GuardScope::of(const SafetyGuard& guard)
{
    return GuardScope{guard.allowedRoots(), guard.allowedItems(), guard.finalLink()};
}

GuardScope GuardScope::joined(const GuardScope& other) const
{
    GuardScope out = *this;
    addMissing(out.roots, other.roots);
    addMissing(out.items, other.items);
    return out;
}

SafetyGuard GuardScope::guard() const
{
    return SafetyGuard(roots, items, finalLink);
}

UndoScope::UndoScope(GuardScope scope)
{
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
        const auto same = std::find_if(out.scopes.begin(), out.scopes.end(),
                                       [&](const GuardScope& s) { return s.finalLink == scope.finalLink; });
        if (same == out.scopes.end())
            out.scopes.push_back(scope);
        else
            *same = same->joined(scope);
    }
    return out;
}

std::vector<SafetyGuard> UndoScope::guards() const
{
    std::vector<SafetyGuard> out;
    out.reserve(scopes.size());
    for (const GuardScope& scope : scopes)
        out.push_back(scope.guard());
    return out;
}

} // namespace qm
