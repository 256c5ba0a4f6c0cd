// Checks the benchmarks' measuring of a side as a process: while this bench holds 300 MiB of touched
// memory, a side that touches N MiB must report a peak of N MiB plus its own start (at most 12 MiB
// more), and /bin/true a few MiB. Exits 0 when every case holds, 1 otherwise, printing each figure.
//
//   qm_bench_selftest

#include "../support/BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace qm::bench;

namespace {

// Touches `mib` MiB so that every page is resident.
char* touch(long mib)
{
    const std::size_t bytes = std::size_t(mib) << 20;
    auto* memory = static_cast<char*>(std::malloc(bytes));
    if (memory == nullptr)
        fail("malloc");
    std::memset(memory, 1, bytes);
    return memory;
}

} // namespace

int main(int argc, char** argv)
{
    if (isOursOnce(argc, argv)) {
        const long mib = argc > 2 ? std::atol(argv[2]) : 0;
        char* memory = touch(mib);
        std::printf("%d\n", memory[mib > 0 ? 4096 : 0]);
        std::free(memory);
        return 0;
    }
    char* held = touch(300);
    struct Case
    {
        std::string what;
        long lowKiB;
        long highKiB;
        ChildRun run;
    };
    constexpr long kStartSlackKiB = 12 * 1024;
    std::vector<Case> cases;
    cases.push_back({"/bin/true", 0, kStartSlackKiB, runChild("/bin/true", {})});
    for (const long mib : {16L, 64L, 200L})
        cases.push_back({"a side touching " + std::to_string(mib) + " MiB", mib * 1024,
                         mib * 1024 + kStartSlackKiB, runOursOnce({std::to_string(mib)})});
    bool ok = true;
    for (const Case& c : cases) {
        const bool holds = c.run.maxRssKiB >= c.lowKiB && c.run.maxRssKiB <= c.highKiB;
        ok = ok && holds;
        std::printf("%-28s peak %7ld KiB, expected %ld to %ld KiB: %s\n", c.what.c_str(), c.run.maxRssKiB,
                    c.lowKiB, c.highKiB, holds ? "ok" : "WRONG");
    }
    std::printf("bench held %d MiB meanwhile\n", held[4096] == 1 ? 300 : 0);
    std::free(held);
    return ok ? 0 : 1;
}
