#pragma once

namespace qm {

// How a guard judges a path whose last component is a symbolic link.
//
// A clean's guard records its mode with its scope, and the undo's guard is made with the same mode, but
// the mode never changes an undo's answer: an undo judges an item while it is absent from its place, and
// a missing last component is kept as written when links are resolved, so both modes judge the same
// path. It is kept so an undo's guard is the clean's own, as recorded.
enum class FinalLink {
    resolved, // by where the link leads
    asEntry   // by where the link itself lies (its folder's links resolved): for moving links such
              // as a unit's enable links, which lead elsewhere while the move touches only them
};

} // namespace qm
