#pragma once

#include "platform/FileSystem.h"
#include "platform/ProcessRunner.h"
#include "platform/Result.h"

#include <QByteArray>

#include <memory>
#include <string>
#include <vector>

namespace qm {

// The user's own systemd manager, as a removal needs it: a unit whose file goes to the Trash stays
// loaded (a timer keeps firing) until it is stopped and the manager reloads. Runs
// `systemctl --user` through the one process runner, each call bounded in time and given the way to the
// user's manager this process has (ProcessRequest::userSessionEnvironment); tests pass a runner that
// answers without systemd. Blocks its caller: keep it off the GUI thread.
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
    // The names among the unit files' that `systemctl --user is-active -- NAMES…` says are active, in
    // the files' order, without repeats. An Error as `stop` gives it, and EIO when the answer does not
    // give one state per name; nothing to ask for no files.
    Result<std::vector<std::string>> active(const std::vector<Path>& unitFiles) const;
    // `systemctl --user start -- NAME` of one unit's name, with the errors of `stop` (EINVAL for a name
    // that is not a unit's).
    Result<void> start(const std::string& name) const;
    // `systemctl --user restart -- NAME`, as `start`.
    Result<void> restart(const std::string& name) const;

private:
    // The unit files' names after `arguments`, each once; EINVAL naming the first that is not a unit's.
    static Result<std::vector<std::string>> withNames(std::vector<std::string> arguments,
                                                      const std::vector<Path>& unitFiles);
    // `systemctl --user VERB -- NAME` of one unit's name.
    Result<void> one(const char* verb, const std::string& name) const;
    // Runs systemctl with `arguments`; its standard output when it exits with status 0 or, with
    // `anyStatus`, with any status in time and with its whole answer.
    Result<QByteArray> systemctl(std::vector<std::string> arguments, bool anyStatus = false) const;

    std::shared_ptr<const ProcessRunner> m_runner;
    Path m_systemctl;
};

} // namespace qm
