#pragma once

#include "platform/FileSystem.h"
#include "platform/ProcessRunner.h"
#include "platform/Result.h"

#include <memory>
#include <string>
#include <vector>

namespace qm {

// The user's own systemd manager, as a removal needs it: a unit whose file goes to the Trash stays
// loaded (a timer keeps firing) until it is stopped and the manager reloads. Runs
// `systemctl --user` through the one process runner, each call bounded in time; tests pass a runner
// that answers without systemd. Blocks its caller: keep it off the GUI thread.
class UserServiceManager
{
public:
    // `runner` null: a plain ProcessRunner. `systemctl` is the absolute program run.
    explicit UserServiceManager(std::shared_ptr<const ProcessRunner> runner = nullptr,
                                Path systemctl = "/bin/systemctl");

    // Whether `name` is one unit's name systemd reads as such and never as an option or a pattern: a
    // stem of letters, digits and ":-_.\@" not starting with "-", then ".service", ".timer", ".socket"
    // or ".path"; at most 255 bytes.
    static bool isUnitName(const std::string& name);

    // `systemctl --user stop -- NAMES…` of the unit files' names. An Error whose description is a
    // sentence for the user when a name is not a unit's (EINVAL, nothing run), systemctl could not be
    // run or it failed; nothing to do for no files.
    Result<void> stop(const std::vector<Path>& unitFiles) const;
    // `systemctl --user daemon-reload`, with the same errors.
    Result<void> reload() const;

private:
    Result<void> systemctl(std::vector<std::string> arguments) const;

    std::shared_ptr<const ProcessRunner> m_runner;
    Path m_systemctl;
};

} // namespace qm
