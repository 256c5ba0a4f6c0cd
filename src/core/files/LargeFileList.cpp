#include "core/files/LargeFileList.h"

#include <algorithm>
#include <iterator>

namespace qm {
namespace {

// The heap's order: the front is the candidate that ranks last.
bool heapOrder(const LargeFileList::Candidate& a, const LargeFileList::Candidate& b)
{
    return LargeFileList::ranksBefore(a, b);
}

} // namespace

LargeFileList::LargeFileList(std::size_t cap) : m_cap(std::max<std::size_t>(cap, 1)) {}

LargeFileList LargeFileList::merged(std::vector<LargeFileList> lists)
{
    if (lists.empty())
        return LargeFileList(1);
    LargeFileList all(lists.front().m_cap);
    std::size_t held = 0;
    for (const LargeFileList& list : lists)
        held += list.m_kept.size();
    all.m_kept.reserve(held);
    for (LargeFileList& list : lists) {
        all.m_offered += list.m_offered;
        std::move(list.m_kept.begin(), list.m_kept.end(), std::back_inserter(all.m_kept));
        std::vector<Candidate>().swap(list.m_kept);
    }
    if (all.m_kept.size() > all.m_cap) {
        std::nth_element(all.m_kept.begin(), all.m_kept.begin() + std::ptrdiff_t(all.m_cap), all.m_kept.end(),
                         heapOrder);
        all.m_kept.resize(all.m_cap);
    }
    if (all.m_kept.size() == all.m_cap)
        all.makeHeap();
    return all;
}

std::vector<LargeFileList::Candidate> LargeFileList::ranked()
{
    std::vector<Candidate> kept = std::move(m_kept);
    m_kept.clear();
    std::sort(kept.begin(), kept.end(), heapOrder);
    return kept;
}

void LargeFileList::makeHeap()
{
    std::make_heap(m_kept.begin(), m_kept.end(), heapOrder);
}

void LargeFileList::replaceLast(Candidate candidate)
{
    std::pop_heap(m_kept.begin(), m_kept.end(), heapOrder);
    m_kept.back() = std::move(candidate);
    std::push_heap(m_kept.begin(), m_kept.end(), heapOrder);
}

} // namespace qm
