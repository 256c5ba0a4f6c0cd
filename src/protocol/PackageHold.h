#pragma once

#include "platform/CodeSigner.h"

#include <string>
#include <vector>

// This platform's "the system's own software is left to the user": a launch item the path rules admit
// is still not removed when an installed package put it there. Compiled into both programs, so the
// application offers such an item to be removed by hand and the helper refuses it with the same rule.
// It adds to the SystemThreatRemovalPolicy namespace (SystemThreatRemovalPolicy.h holds the path rules):
// both are the rules of one removal, kept in protocol/ because both programs apply them.
namespace qm::SystemThreatRemovalPolicy {

// What keeps one item from being removed.
enum class PackageHold {
    none,              // no package vouches for it: it may go
    packaged,          // a package installed it and its content matches the record, or it is a link
                       // (an enable or alias link) to a file a package installed, or a link a package
                       // recorded itself, whatever it leads to (a mask to /dev/null)
    recordsIncomplete, // it cannot be told: the package records could be read only in part, a package
                       // records it but its content cannot be compared, or the item cannot be looked at
};

// The rule, on what the code signer says of the item (a link is judged by the file it leads to inside
// the system root) and whether the item itself is a symbolic link. A file a package installed whose
// content changed may go while the records read whole; a link to it may not, nor a link whose answer
// names a package for any other reason (one a package recorded itself). While the records read
// only in part everything is held as `recordsIncomplete`, what a package vouches for too. Pure.
PackageHold packageHold(const CodeSignatureInfo& info, bool isLink);

// `packageHold` of each of `systemPaths` (absolute system paths, e.g. "/etc/systemd/system/x.service")
// at `systemRoot` + path, in their order: each looked at without following a final link, then all
// asked of `signer` at once (one reading of the package records). Nothing at a path holds nothing; a
// path that cannot be looked at (an error other than "no such file") is held as `recordsIncomplete`.
// Blocks on the file system.
std::vector<PackageHold> packageHolds(const CodeSigner& signer, const Path& systemRoot,
                                      const std::vector<std::string>& systemPaths);

} // namespace qm::SystemThreatRemovalPolicy
