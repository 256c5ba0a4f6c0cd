#pragma once

#include <filesystem>

namespace qm::bench {

// The least work a parallel child sizer can do, as the floor the Space Lens walk is measured against:
// `threads` threads, each reading folders with getdents64 and examining every entry with one statx
// (links never followed), taking its next folder from its own queue and stealing the oldest folder of
// another thread's queue when its own is empty. It sums what FileScanner::streamChildren's entries add
// up to: each non-hidden child's own allocation, or for a folder child the allocation of everything
// below it with each inode of two or more links once per child. No cancellation, no mount checks, no
// depth or descriptor bounds, no ordering: a measuring stick, not a walker for the program.
class FloorWalk
{
public:
    explicit FloorWalk(int threads) : m_threads(threads < 1 ? 1 : threads) {}

    // The total in bytes; fails the bench when `folder` cannot be read.
    long long sizeChildren(const std::filesystem::path& folder) const;

    int threads() const { return m_threads; }

private:
    int m_threads;
};

} // namespace qm::bench
