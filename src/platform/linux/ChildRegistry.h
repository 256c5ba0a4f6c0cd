#pragma once

#include <sys/types.h>

#include <functional>

// The process-wide record behind ChildProcesses and ChildScope, kept by the one child-process runner.
namespace qm::ChildRegistry {

// Starts a child with `spawn` (which returns 0 with `pid` filled in, or an error number) and records it
// with the calling thread's scope, both under the record's lock, so that no child runs unrecorded.
// Answers ECANCELED without calling `spawn` once the children are being ended (the process's or the
// scope's).
int startRecorded(const std::function<int(pid_t& pid)>& spawn, pid_t& pid);

// Reaps the recorded child `pid`, which has ended (a zombie: waitid with WNOWAIT said so), and forgets
// it under the record's lock, so its group is never signalled once its id may be someone else's.
// Returns waitpid's answer.
pid_t reapRecorded(pid_t pid, int* status);

// Forgets `pid`, reaped by someone else.
void forget(pid_t pid);

} // namespace qm::ChildRegistry
