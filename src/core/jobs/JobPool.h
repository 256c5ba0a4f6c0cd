#pragma once

#include <chrono>

class QThreadPool;

namespace qm {

// How long the end of the process waits for jobs still running on the job pool.
inline constexpr std::chrono::milliseconds kJobsAtExitLimit{3'000};

// The pool every long job of Quillmere runs on (scans, cleans, undos, readings of the machine), kept
// apart from Qt's global pool: Qt's raster painting queues its fill tasks there and the GUI thread waits
// for them, so a scan holding a thread of that pool would stop the window from drawing. It starts with
// max(2, ideal thread count) threads, never fewer than a scan and a clean need side by side even on one
// processor; a test may narrow it (to one thread at least) with setMaxThreadCount. Jobs still running
// when the application object goes (or, without one, when the process ends) are waited for at most
// `kJobsAtExitLimit`; should one still run then (stuck in the kernel on a share that stopped answering),
// the process ends with its exit status as soon as `exit` is called, without destroying its statics or
// waiting for that thread. A wait paced by a user or a share (a prompt, a listing) never sits here.
QThreadPool* jobPool();

// Queue priorities on the job pool (the priority argument of QThreadPool::start): work the user waits
// for (a scan, a clean, an undo, a listing, a measurement asked for) goes ahead of background work
// (periodic samples, sizing in the background, refreshes of the Trash). Nothing else is queued above.
inline constexpr int kUtilityPriority = 0;
inline constexpr int kUserInitiatedPriority = 1;

} // namespace qm
