#pragma once

// The bounded sizer's walk as BoundedSizer::size runs it, without its node count: links never
// followed, large folders split, helpers from a budget of their own. Benchmarks only.

#include "core/cleaning/DirectoryWalk.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace qm::bench {

// The allocated bytes of every entry below `folder` that is not a folder, walked with `threads`
// threads in all, helpers joining after `helpersAfter` entries.
inline long long sizerWalk(const std::filesystem::path& folder, int threads, qint64 helpersAfter = 2048)
{
    struct alignas(64) Slot
    {
        long long bytes = 0;
    };
    std::vector<Slot> totals(static_cast<std::size_t>(threads));
    DirectoryWalk::Limits limits;
    limits.threads = threads;
    limits.maxOpenFolders = 16;
    limits.splitLargeFolders = true;
    limits.parallelAfterEntries = helpersAfter;
    const DirectoryWalk::Shared shared{nullptr, std::make_shared<DirectoryWalk::HelperBudget>(threads - 1)};
    (void)DirectoryWalk(limits, shared)
        .run(folder, {},
             [&](const DirectoryWalk::Entry& e) {
                 if (!e.status.isDirectory())
                     totals[std::size_t(e.worker)].bytes += e.status.allocated;
                 return DirectoryWalk::Action::Continue;
             },
             {});
    long long sum = 0;
    for (const Slot& slot : totals)
        sum += slot.bytes;
    return sum;
}

} // namespace qm::bench
