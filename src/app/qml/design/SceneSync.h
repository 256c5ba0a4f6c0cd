#pragma once

#include "platform/ThreadHandOver.h"

namespace qm {

// Qt Quick's threaded render loop reads an item's state on its render thread (updatePaintNode, and a
// painted item's paint from it) while the GUI thread waits for that sync, and the GUI thread changes the
// state only between syncs; that wait is on Qt's own lock, which ThreadSanitizer cannot see in the
// distribution's Qt. A SceneSync held across every write of such state on the GUI thread (each setter,
// the constructor, the destructor) and across every read of it in the sync shows the sanitizer that
// ordering: all share one token, so whatever one of them did is ordered before the next one's. Does
// nothing in other builds and orders nothing itself: it marks only code the render loop really keeps
// apart. (The render thread's own drawing after the sync holds none, so a read of the state there is
// still reported.)
class SceneSync
{
public:
    SceneSync() { handOverAcquire(&kToken); }
    ~SceneSync() { handOverRelease(&kToken); }
    SceneSync(const SceneSync&) = delete;
    SceneSync& operator=(const SceneSync&) = delete;

private:
    static constexpr char kToken = 0;
};

} // namespace qm
