#include "support/BlockingPlace.h"

#include <condition_variable>
#include <mutex>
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

BlockingPlace::BlockingPlace(Path place, std::chrono::milliseconds cap) : m_state(std::make_shared<State>())
{
    m_state->place = std::move(place);
    m_state->cap = cap;
}

BlockingPlace::~BlockingPlace()
{
    release();
}

FileSystem::Hook BlockingPlace::hook() const
{
    return [state = m_state](FsStep, const Path& path) {
        if (path != state->place)
            return;
        std::unique_lock lock(state->mutex);
        ++state->calls;
        ++state->holding;
        state->changed.wait_for(lock, state->cap, [&] { return state->released; });
        --state->holding;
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
