#pragma once

#include <functional>

class QCoreApplication;

namespace qm {

// The end of the application, as the jobs see it. Once it has begun (the event loop ended: Quit, the
// window closed, SIGTERM or SIGINT), every child process Quillmere started and still runs is ended, a
// waiting administrator prompt among them, and no job posts a completion any more: the objects it would
// post to are about to go.

// Begins the end when `application`'s event loop ends (aboutToQuit), and at the latest when the
// application object goes. Call once, before the event loop runs.
void watchExit(QCoreApplication& application);

// Begins the end now: marks it begun, ends (SIGKILL to its process group) every child still running and
// refuses every later start, then waits for their runners to reap them at most `kJobsAtExitLimit`.
// Only the first call does anything; GUI thread only.
void beginExit();

// Whether the end has begun. Safe from any thread.
bool exitHasBegun();

// Runs `post` (a job's posting of its completion) unless the end has begun, and keeps the end from
// beginning while it runs, so nothing is posted to an application object on its way out. Returns whether
// it ran. Safe from any thread; `post` must only queue, never wait.
bool unlessExiting(const std::function<void()>& post);

} // namespace qm
