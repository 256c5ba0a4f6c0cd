#pragma once

class QThreadPool;

namespace qm {

// The pool every long job of Quillmere runs on (scans, cleans, undos, readings of the machine), kept
// apart from Qt's global pool: Qt's raster painting queues its fill tasks there and the GUI thread waits
// for them, so a scan holding a thread of that pool would stop the window from drawing. It starts with
// max(2, ideal thread count) threads, never fewer than a scan and a clean need side by side even on one
// processor; a test may narrow it (to one thread at least) with setMaxThreadCount. Jobs still running
// when the application object goes are waited for there, as Qt waits for its own pool.
QThreadPool* jobPool();

// Queue priorities on the job pool (the priority argument of QThreadPool::start): work the user waits
// for (a scan, a clean, an undo, a listing, a measurement asked for) goes ahead of background work
// (periodic samples, sizing in the background, refreshes of the Trash). Nothing else is queued above.
inline constexpr int kUtilityPriority = 0;
inline constexpr int kUserInitiatedPriority = 1;

} // namespace qm
