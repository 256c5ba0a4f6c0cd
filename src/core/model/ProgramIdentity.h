#pragma once

#include "platform/RunningApplication.h"

#include <QString>

#include <string>
#include <vector>

namespace qm {

// How the processes of one program are recognised on this machine: the base names of the executables
// it runs ("firefox", "vivaldi-bin"; raw bytes, compared exactly) and the Flatpak application ids it
// is installed under ("org.mozilla.firefox") and the snaps it is installed as ("firefox": its processes
// run from /snap/firefox/). A browser or any other application can be described so;
// an identity with none recognises nothing. A plain value.
struct ProgramIdentity
{
    std::vector<std::string> executableNames;
    std::vector<QString> flatpakIds;
    std::vector<std::string> snapNames = {};

    // True when `process` runs one of the executables (by base name, a replaced file included), runs
    // in the sandbox of one of the Flatpak ids or runs a program from inside one of the snaps. Reads
    // nothing.
    bool recognises(const RunningApplication& process) const;

    bool operator==(const ProgramIdentity&) const = default;
};

} // namespace qm
