#pragma once

#include "core/cleaning/SafetyGuard.h"
#include "core/model/UndoScope.h"

#include <vector>

namespace qm {

// The scope `guard` was made from, as it normalised it.
GuardScope scopeOf(const SafetyGuard& guard);
// A guard of `scope`, made now: the trash folders and the mount table are read at this call.
SafetyGuard guardOf(const GuardScope& scope);
// A guard per scope of `scope`, in order, made now.
std::vector<SafetyGuard> guardsOf(const UndoScope& scope);

} // namespace qm
