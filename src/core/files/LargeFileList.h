#pragma once

#include "core/files/WalkOrder.h"

#include <QtGlobal>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

// The files the large-file search keeps under its cap, ranked largest first and, among equal sizes, in
// the order a one-thread walk over sorted names meets them (by their WalkOrder keys). Which files are
// kept depends on that rank alone, never on the order they are offered in: below the cap every file is
// kept; once full, a newcomer that ranks after the last kept file is dropped, one that ranks before it
// takes its place. So one list per walking thread, joined by `joined`, keeps exactly what one list
// offered every file would. Holds plain candidates, not entries: the search builds entries only for the
// files that stay. Not thread-safe; give each thread its own.
class LargeFileList
{
public:
    // One kept file.
    struct Candidate
    {
        std::string key;       // WalkOrder::key of the path below the root
        qint64 bytes = 0;      // allocated bytes: 512-byte blocks times 512
        qint64 modifiedNs = 0; // content modification time, nanoseconds since the epoch
        bool sharesInode = false;
    };

    // `cap` files at most (at least 1).
    explicit LargeFileList(std::size_t cap);

    // Offers a file of `bytes` allocated bytes at `relativePath` (below the root); `make()` builds its
    // candidate (with those bytes and that path's key) only when it is kept, so a dropped newcomer costs
    // a comparison or two.
    template <typename Make> void add(qint64 bytes, std::string_view relativePath, Make&& make)
    {
        ++m_offered;
        if (m_kept.size() < m_cap) {
            m_kept.push_back(std::forward<Make>(make)());
            if (m_kept.size() == m_cap)
                makeHeap();
            return;
        }
        const Candidate& last = m_kept.front();
        if (bytes < last.bytes || (bytes == last.bytes && !WalkOrder::before(relativePath, last.key)))
            return;
        replaceLast(std::forward<Make>(make)());
    }

    // Joins what several lists' `ranked()` gave into the first `cap` files of all of them, in rank
    // order: what one list offered every file would have kept.
    static std::vector<Candidate> joined(std::vector<std::vector<Candidate>> ranked, std::size_t cap);

    // True when more files were offered than the cap holds (even when the newcomers changed nothing).
    bool capped() const { return m_offered > qint64(m_cap); }
    // Files offered so far, kept or not.
    qint64 offered() const { return m_offered; }
    std::size_t size() const { return m_kept.size(); }
    // Moves the kept files out in rank order. The list is empty afterwards (its count of offers stays).
    std::vector<Candidate> ranked();

    // The rank: larger first, then the walk's order.
    static bool ranksBefore(const Candidate& a, const Candidate& b)
    {
        return a.bytes != b.bytes ? a.bytes > b.bytes : a.key < b.key;
    }

private:
    void makeHeap();
    void replaceLast(Candidate candidate);

    std::size_t m_cap;
    qint64 m_offered = 0;
    // Below the cap in the order offered; once full a heap whose front is the last in rank.
    std::vector<Candidate> m_kept;
};

} // namespace qm
