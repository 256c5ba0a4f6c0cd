#pragma once

#include "platform/CodeSigner.h"

#include <map>
#include <mutex>
#include <vector>

namespace qm::test {

// A code-signing seam that answers what the test told it, path by path (paths compare byte for byte,
// as given), and records every question. Unknown code is unsigned. Safe to call
// from several threads.
class FakeCodeSigner final : public CodeSigner
{
public:
    // `inspect(code)` answers `info` from now on.
    void setInfo(const Path& code, const CodeSignatureInfo& info);

    CodeSignatureInfo inspect(const Path& code) const override;

    // Every inspected path so far, in order.
    std::vector<Path> inspections() const;

private:
    mutable std::mutex m_mutex;
    std::map<Path, CodeSignatureInfo> m_infos;
    mutable std::vector<Path> m_inspections;
};

} // namespace qm::test
