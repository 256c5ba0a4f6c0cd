/*
 * Counts the processors this process may run on and, from the kernel's load-average text, how many
 * other tasks are runnable now; both degrade to safe defaults when the kernel data is unavailable.
 */
#include "platform/Processors.h"

#include "platform/UniqueFd.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <thread>

namespace qm {

int Processors::count()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask limits the count to the processors this process may be scheduled on; on
    // failure or an empty mask, hardware_concurrency is used, floored at 1.
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return count;
    }
    return std::max(1, int(std::thread::hardware_concurrency()));
}

int Processors::othersRunnable()
{
    const UniqueFd fd(::open("/proc/loadavg", O_RDONLY | O_CLOEXEC));
    if (!fd)
        return 0;
    char text[128];
    const ssize_t got = ::read(fd.get(), text, sizeof text);
    return got > 0 ? othersRunnableIn(std::string_view(text, std::size_t(got))) : 0;
}

int Processors::othersRunnableIn(std::string_view loadavg)
{
    // Three averages, each followed by one space, then "running/total".
    std::size_t at = 0;
    for (int field = 0; field < 3; ++field) {
        at = loadavg.find(' ', at);
        if (at == std::string_view::npos)
            return 0;
        ++at;
    }
    const std::size_t slash = loadavg.find('/', at);
    if (slash == std::string_view::npos)
        return 0;
    int running = 0;
    // For "0.50 0.40 0.30 3/512 1234", `at` points at "3" and `slash` at the slash, so running is
    // 3 and 2 is returned.
    const auto [end, error] = std::from_chars(loadavg.data() + at, loadavg.data() + slash, running);
    // Anything but digits before the slash, or no number at all, yields 0.
    if (error != std::errc() || end != loadavg.data() + slash)
        return 0;
    return std::max(0, running - 1);
}

} // namespace qm
