#include "protocol/PackageHold.h"

#include <sys/stat.h>

#include <cerrno>

namespace qm::SystemThreatRemovalPolicy {

PackageHold packageHold(const CodeSignatureInfo& info, bool isLink)
{
    if (!info.recordsWhole)
        return PackageHold::recordsIncomplete;
    // A link a package recorded, or a link to a file a package recorded, is the package's whatever
    // became of what it leads to.
    if (isLink && info.source == CodeSource::package)
        return PackageHold::packaged;
    switch (info.status) {
    case SigningStatus::Unknown:
        return PackageHold::recordsIncomplete;
    case SigningStatus::Signed:
        return PackageHold::packaged;
    case SigningStatus::Invalid:
        return PackageHold::none;
    case SigningStatus::Unsigned:
        break;
    }
    return PackageHold::none;
}

std::vector<PackageHold> packageHolds(const CodeSigner& signer, const Path& systemRoot,
                                      const std::vector<std::string>& systemPaths)
{
    std::string root = systemRoot.native();
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    std::vector<PackageHold> holds(systemPaths.size(), PackageHold::none);
    std::vector<std::size_t> present;
    std::vector<Path> asked;
    std::vector<bool> links;
    for (std::size_t i = 0; i < systemPaths.size(); ++i) {
        const Path onDisk(root + systemPaths[i]);
        struct stat st
        {
        };
        if (::lstat(onDisk.c_str(), &st) != 0) {
            // Nothing there holds nothing; a path that cannot be looked at cannot be told apart from
            // a package's file.
            if (errno != ENOENT)
                holds[i] = PackageHold::recordsIncomplete;
            continue;
        }
        present.push_back(i);
        asked.push_back(onDisk);
        links.push_back(S_ISLNK(st.st_mode));
    }
    if (asked.empty())
        return holds;
    const std::vector<CodeSignatureInfo> infos = signer.inspectAll(asked);
    for (std::size_t k = 0; k < present.size() && k < infos.size(); ++k)
        holds[present[k]] = packageHold(infos[k], links[k]);
    return holds;
}

} // namespace qm::SystemThreatRemovalPolicy
