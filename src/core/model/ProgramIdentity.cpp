/*
 * Matches a running process against a program's identity in three tries: Flatpak id, then snap
 * mount folder, then executable base name.
 */
#include "core/model/ProgramIdentity.h"

#include <algorithm>

namespace qm {

bool ProgramIdentity::recognises(const RunningApplication& process) const
{
    if (!process.flatpakId.isEmpty() &&
        std::find(flatpakIds.begin(), flatpakIds.end(), process.flatpakId) != flatpakIds.end())
        return true;
    const std::string& executable = process.executable.native();
    for (const std::string& snap : snapNames) {
        const std::string mount = "/snap/" + snap + '/';
        // The trailing slash keeps snap "abc" from matching /snap/abc-beta/, and the length test
        // requires something after the mount.
        if (!snap.empty() && executable.size() > mount.size() && executable.starts_with(mount))
            return true;
    }
    const std::string name = process.executableName();
    return !name.empty() &&
           std::find(executableNames.begin(), executableNames.end(), name) != executableNames.end();
}

} // namespace qm
