#pragma once

#include <functional>

namespace qm {

// Runs `job` on a new thread of its own, left to finish by itself (detached), for a wait paced by a
// user or something outside Quillmere (an administrator prompt that stays open for as long as the user
// leaves it), which must never hold a thread of the job pool the modules' jobs share. Nothing waits for
// it, the end of the process neither (that end kills the children it started: ExitGate.h): `job` owns
// whatever it uses (values or shared ownership, never a reference or pointer to something of the caller)
// and reports only by posting to the event loop, unless the end has begun (`postTo` and `unlessExiting`
// decide).
// Where no thread can be made, it runs on the job pool instead. Returns at once.
void startOnOwnThread(std::function<void()> job);

} // namespace qm
