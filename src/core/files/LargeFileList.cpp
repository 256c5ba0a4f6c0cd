#include "core/files/LargeFileList.h"

#include <algorithm>
#include <utility>

namespace qm {
namespace {

// The rank as a type of its own, so that sorts and heaps inline it. As a heap's order it puts the
// candidate that ranks last at the front.
struct RankOrder
{
    bool operator()(const LargeFileList::Candidate& a, const LargeFileList::Candidate& b) const
    {
        return LargeFileList::ranksBefore(a, b);
    }
};

} // namespace

LargeFileList::LargeFileList(std::size_t cap) : m_cap(std::max<std::size_t>(cap, 1)) {}

std::vector<LargeFileList::Candidate> LargeFileList::joined(std::vector<std::vector<Candidate>> ranked,
                                                            std::size_t cap)
{
    std::erase_if(ranked, [](const std::vector<Candidate>& list) { return list.empty(); });
    if (ranked.size() == 1) {
        std::vector<Candidate> only = std::move(ranked.front());
        if (only.size() > cap)
            only.erase(only.begin() + std::ptrdiff_t(cap), only.end());
        return only;
    }
    std::vector<Candidate> all;
    std::size_t held = 0;
    for (const std::vector<Candidate>& list : ranked)
        held += list.size();
    all.reserve(std::min(held, cap));
    // The lists' heads in a heap whose front is the head that ranks first.
    std::vector<std::pair<std::size_t, std::size_t>> heads; // (list, position)
    const auto later = [&](const auto& a, const auto& b) {
        return ranksBefore(ranked[b.first][b.second], ranked[a.first][a.second]);
    };
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        if (!ranked[i].empty())
            heads.emplace_back(i, 0);
    }
    std::make_heap(heads.begin(), heads.end(), later);
    while (!heads.empty() && all.size() < cap) {
        std::pop_heap(heads.begin(), heads.end(), later);
        auto& [list, position] = heads.back();
        all.push_back(std::move(ranked[list][position]));
        if (++position < ranked[list].size())
            std::push_heap(heads.begin(), heads.end(), later);
        else
            heads.pop_back();
    }
    return all;
}

std::vector<LargeFileList::Candidate> LargeFileList::ranked()
{
    std::vector<Candidate> kept = std::move(m_kept);
    m_kept.clear();
    // Sorts small references (the size beside a pointer, so that most compares read no candidate)
    // and moves each candidate once, into its place.
    struct Ref
    {
        qint64 bytes;
        Candidate* candidate;
    };
    std::vector<Ref> refs;
    refs.reserve(kept.size());
    for (Candidate& candidate : kept)
        refs.push_back(Ref{candidate.bytes, &candidate});
    std::sort(refs.begin(), refs.end(), [](const Ref& a, const Ref& b) {
        return a.bytes != b.bytes ? a.bytes > b.bytes : a.candidate->key < b.candidate->key;
    });
    std::vector<Candidate> out;
    out.reserve(refs.size());
    for (const Ref& ref : refs)
        out.push_back(std::move(*ref.candidate));
    return out;
}

void LargeFileList::makeHeap()
{
    std::make_heap(m_kept.begin(), m_kept.end(), RankOrder());
}

void LargeFileList::replaceLast(Candidate candidate)
{
    std::pop_heap(m_kept.begin(), m_kept.end(), RankOrder());
    m_kept.back() = std::move(candidate);
    std::push_heap(m_kept.begin(), m_kept.end(), RankOrder());
}

} // namespace qm
