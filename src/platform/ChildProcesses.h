#pragma once

#include <atomic>
#include <chrono>
#include <memory>

namespace qm {

// A set of the child processes some piece of work starts, ended together: an administrator prompt the
// user's Cancel must take down with it. Every start (ProcessRunner::run) made by a thread while it is
// `Within` a scope belongs to that scope. Safe from several threads.
class ChildScope
{
public:
    // Makes a scope nothing has started in yet.
    static std::shared_ptr<ChildScope> make();

    // Ends (SIGKILL to its process group) every child of this scope that still runs, and refuses every
    // later start within it: the runner then answers ECANCELED without starting anything. Returns at once;
    // the runner that started a child reaps it.
    void end();
    // Whether `end` was called.
    bool ended() const;

    // Makes the calling thread's starts belong to `scope` until it goes (the previous scope, if any,
    // comes back then). Keep it on the thread that starts the children.
    class Within
    {
    public:
        explicit Within(std::shared_ptr<ChildScope> scope);
        Within(const Within&) = delete;
        Within& operator=(const Within&) = delete;
        ~Within();

    private:
        std::shared_ptr<ChildScope> m_previous;
    };

    ChildScope() = default;
    ChildScope(const ChildScope&) = delete;
    ChildScope& operator=(const ChildScope&) = delete;

private:
    std::atomic<bool> m_ended{false};
};

// Every child this process started and has not reaped yet, known process-wide, so that nothing it started
// outlives it: a password prompt left up after the program has gone would act for a program no longer
// there to show the result.
namespace ChildProcesses {

// Ends (SIGKILL to its process group) every child still running and refuses every later start (the runner
// answers ECANCELED), then waits at most `within` until the runners that started them have reaped them.
// Returns whether none is left unreaped. Meant for the end of the process: nothing starts again after it.
bool endAll(std::chrono::milliseconds within);

// How many started children are not reaped yet.
int liveCount();

} // namespace ChildProcesses

} // namespace qm
