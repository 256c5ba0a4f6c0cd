/*
 * Holds every thread that reaches one path until the place is released or its cap passes, so a
 * test can stand in for a place that stops answering. The place, each hook lambda from `hook`, and
 * the process-wide `g_walksHeld` share one `State` through `shared_ptr`. A held thread therefore
 * keeps that state alive even after the place is destroyed. `hold` counts the call, waits on
 * `changed` and then uncounts itself, all under the state's mutex. Because `released` is never set
 * back, every later call passes straight through. `holdWalks` points the global walk hook at this
 * place, and the destructor releases first, then unhooks only if the hook is still its own.
 */
#include "support/BlockingPlace.h"

#include "core/cleaning/DirectoryWalk.h"

#include <condition_variable>
#include <mutex>
#include <string_view>
#include <utility>

namespace qm::test {

struct BlockingPlace::State
{
    Path place;
    std::chrono::milliseconds cap;
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    int holding = 0;
    int calls = 0;
};

namespace {

// Holds the calling thread while `state` is not released, within its cap.
void hold(const std::shared_ptr<BlockingPlace::State>& state)
{
    std::unique_lock lock(state->mutex);
    ++state->calls;
    ++state->holding;
    // The predicate is checked before any wait, so an already released place returns at once;
    // after `cap` the wait ends with `released` still false, and the thread goes on as if
    // released.
    state->changed.wait_for(lock, state->cap, [&] { return state->released; });
    --state->holding;
}

// The place whose walks are held: the walk hook is a plain function, so it finds the place here.
std::mutex g_walksMutex;
std::shared_ptr<BlockingPlace::State> g_walksHeld;

void holdWalkAtPlace(std::string_view folder)
{
    std::shared_ptr<BlockingPlace::State> state;
    {
        const std::lock_guard lock(g_walksMutex);
        // The pointer is copied under the global mutex and the lock is dropped before `hold`; the
        // destructor takes that mutex, so holding it while waiting would stall it, and the copy
        // keeps the state alive.
        state = g_walksHeld;
    }
    // Byte-for-byte comparison of the folder text with the place's native path; a null
    // `g_walksHeld` lets every walk pass.
    if (state && folder == std::string_view(state->place.native()))
        hold(state);
}

} // namespace

BlockingPlace::BlockingPlace(Path place, std::chrono::milliseconds cap) : m_state(std::make_shared<State>())
{
    m_state->place = std::move(place);
    m_state->cap = cap;
}

BlockingPlace::~BlockingPlace()
{
    // Held threads are let go before unhooking, so no walk is still waiting when the place goes.
    release();
    const std::lock_guard lock(g_walksMutex);
    // Another place may have called `holdWalks` since; its hook is then left in place.
    if (g_walksHeld == m_state) {
        DirectoryWalk::setFolderHook(nullptr);
        g_walksHeld.reset();
    }
}

void BlockingPlace::holdWalks()
{
    const std::lock_guard lock(g_walksMutex);
    g_walksHeld = m_state;
    DirectoryWalk::setFolderHook(&holdWalkAtPlace);
}

FileSystem::Hook BlockingPlace::hook() const
{
    // Captured by value, so the lambda and any thread inside it own the state independently of
    // this object.
    return [state = m_state](FsStep, const Path& path) {
        if (path == state->place)
            hold(state);
    };
}

bool BlockingPlace::holding() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->holding > 0;
}

int BlockingPlace::calls() const
{
    const std::lock_guard lock(m_state->mutex);
    return m_state->calls;
}

void BlockingPlace::release()
{
    const std::lock_guard lock(m_state->mutex);
    m_state->released = true;
    m_state->changed.notify_all();
}

} // namespace qm::test
