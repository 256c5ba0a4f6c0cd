#pragma once

#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

namespace qm {

// Runs `probe` on a thread of its own and waits for it until `limit` has passed on `clock` (looking
// every 20 ms); nullopt when it did not answer in time. A probe stuck in the kernel (a network volume
// that stopped answering) is left to finish on its own, and while a probe of `place` is still out a
// new one of the same place is not started: it answers nullopt at once, so a dead mount costs one
// stuck thread, not one per look. For looks at a place that may be a network share.
template <typename Found>
std::optional<Found> probeWithinLimit(const Path& place, std::function<Found()> probe, const Clock& clock,
                                      std::chrono::milliseconds limit)
{
    static std::mutex probingMutex;
    static std::set<Path::string_type> probing;
    {
        const std::lock_guard lock(probingMutex);
        if (!probing.insert(place.native()).second)
            return std::nullopt;
    }
    // The place leaves the set before the answer is given, so the next look may probe it again.
    const auto leave = [key = place.native()] {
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
    constexpr std::chrono::milliseconds kPoll{20};
    while (done.wait_for(kPoll) != std::future_status::ready) {
        if (clock.monotonicNow() - start >= limit)
            return std::nullopt;
    }
    return done.get();
}

} // namespace qm
