#pragma once

#include "platform/Clock.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>

namespace qm {

namespace probing {

// The keys of the probes still out, with the lock that guards them. Made once and never destroyed: a
// probe left to finish on its own may return at any time, even while the process ends and its statics
// go, and it must still find them.
struct Registry
{
    std::mutex mutex;
    std::set<std::string> keys;
};

inline Registry& registry()
{
    static Registry* const made = new Registry;
    return *made;
}

} // namespace probing

// Runs `probe` on a thread of its own and waits for it until `limit` has passed on `clock` (polled every
// 20 ms); nothing when it did not finish in time. A probe stuck in the kernel (a network volume that
// stopped answering) is left to finish on its own. While a probe under the same `key` (what it looks
// at, such as a mount point) is still out, possibly stuck for good, another one is not started and
// nothing is answered at once, so a dead mount holds one thread, not one more at every look.
// The probe may outlive this call, its caller and the caller's objects: it owns whatever it uses (it
// must capture values or shared ownership, never a reference or pointer to something of the caller),
// as it owns its answer; `clock` is read only by this call, on the calling thread.
template <typename Found>
std::optional<Found> probeWithinLimit(const std::string& key, std::function<Found()> probe,
                                      const Clock& clock, std::chrono::milliseconds limit)
{
    probing::Registry& registry = probing::registry();
    {
        const std::lock_guard lock(registry.mutex);
        if (!registry.keys.insert(key).second)
            return std::nullopt;
    }
    // The key leaves the set before the answer is given, so the next look may probe it again.
    const auto leave = [key, &registry] {
        const std::lock_guard lock(registry.mutex);
        registry.keys.erase(key);
    };
    auto task = std::make_shared<std::packaged_task<Found()>>([probe = std::move(probe), leave] {
        Found found = probe();
        leave();
        return found;
    });
    std::future<Found> done = task->get_future();
    const auto start = clock.monotonicNow();
    try {
        std::thread([task] { (*task)(); }).detach();
    } catch (const std::system_error&) {
        leave();
        return std::nullopt;
    }
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        if (clock.monotonicNow() - start >= limit)
            return std::nullopt;
    }
    return done.get();
}

} // namespace qm
