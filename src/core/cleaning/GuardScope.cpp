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

GuardScope GuardScope::joined(const GuardScope& other) const
{
    GuardScope out = *this;
    addMissing(out.roots, other.roots);
    addMissing(out.items, other.items);
    return out;
}

SafetyGuard GuardScope::guardWith(const std::vector<Path>& ownRoots) const
{
    std::vector<Path> allRoots = ownRoots;
    allRoots.insert(allRoots.end(), roots.begin(), roots.end());
    return SafetyGuard(allRoots, items);
}

} // namespace qm
