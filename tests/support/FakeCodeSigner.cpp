/*
 * Answers signature lookups from a path-keyed map filled by `setInfo` and logs every lookup under
 * one mutex.
 */
#include "support/FakeCodeSigner.h"

namespace qm::test {

void FakeCodeSigner::setInfo(const Path& code, const CodeSignatureInfo& info)
{
    const std::lock_guard lock(m_mutex);
    m_infos[code] = info;
}

CodeSignatureInfo FakeCodeSigner::inspect(const Path& code) const
{
    const std::lock_guard lock(m_mutex);
    // Unknown paths are logged as well.
    m_inspections.push_back(code);
    const auto it = m_infos.find(code);
    // A path never set answers a default-constructed `CodeSignatureInfo`.
    return it != m_infos.end() ? it->second : CodeSignatureInfo{};
}

std::vector<Path> FakeCodeSigner::inspections() const
{
    const std::lock_guard lock(m_mutex);
    return m_inspections;
}

} // namespace qm::test
