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

// Runs `probe` on a thread of its own and waits for it until `limit` has passed on `clock` (polled every
// 20 ms); nothing when it did not finish in time. A probe stuck in the kernel (a network volume that
// stopped answering) is left to finish on its own. While a probe under the same `key` (what it looks
// at, such as a mount point) is still out, possibly stuck for good, another one is not started and
// nothing is answered at once, so a dead mount holds one thread, not one more at every look.
template <typename Found>
std::optional<Found> probeWithinLimit(const std::string& key, std::function<Found()> probe,
                                      const Clock& clock, std::chrono::milliseconds limit)
{
    static std::mutex probingMutex;
    static std::set<std::string> probing;
    {
        const std::lock_guard lock(probingMutex);
        if (!probing.insert(key).second)
            return std::nullopt;
    }
    // The key leaves the set before the answer is given, so the next look may probe it again.
    const auto leave = [key] {
        const std::lock_guard lock(probingMutex);
        probing.erase(key);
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
