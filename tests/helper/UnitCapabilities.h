#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

// The helper's unit keeps only a few capabilities (its CapabilityBoundingSet=); what the helper reads
// of its callers must work with those alone. These run a program as the unit runs the helper, under
// setpriv with the same bounding set, and start a caller that preloads a library from a memfd.
namespace qm::test {

// The unit's CapabilityBoundingSet= as setpriv's --bounding-set takes it ("-all,+dac_override,…"), and
// the effective capability mask a root process started under it holds. Empty and 0 when the generated
// unit cannot be read or names a capability not known here.
QString unitBoundingSet();
quint64 unitCapabilityMask();

// What the helper's caller check says of `pid` run as the unit runs the helper (the probe under
// setpriv with the unit's bounding set): nothing when it admits it, else why it refuses. Fails the
// test (and answers "probe failed") when the probe did not run with exactly the unit's capabilities.
std::optional<std::string> callerCheckUnderUnitCapabilities(pid_t pid, const std::string& trusted);

// The descriptor a caller started by preloadFromMemory holds its memfd at, and the LD_PRELOAD path
// that names it.
inline constexpr int kPreloadDescriptor = 200;
QString memoryPreloadPath();

// Makes `process` (before it starts) put `library` into a memfd of its own at kPreloadDescriptor,
// inherited across its exec, after running `first` (a child process modifier, or nothing). With
// memoryPreloadPath() in its LD_PRELOAD, the loader maps the library from that memfd.
void holdInMemory(QProcess& process, const QByteArray& library, std::function<void()> first = {});

} // namespace qm::test
