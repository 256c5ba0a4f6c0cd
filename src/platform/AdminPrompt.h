#pragma once

#include "platform/ProcessRunner.h"
#include "platform/Result.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace qm {

// Runs one shell command as root after the system's administrator password prompt:
// `pkexec /bin/sh -c COMMAND`. The command travels as a single argument and is read by that shell
// alone, so it needs shell quoting only. The call blocks its thread while the prompt is open and the
// command runs, without a time limit: keep it off the GUI thread. Tests subclass it to answer without
// a prompt.
class AdminPrompt
{
public:
    // pkexec's exit status when the user dismissed the prompt. A command may exit with it too: only
    // `isDismissal` tells the two apart.
    static constexpr int kDismissedExitCode = 126;
    // The line pkexec writes to standard error, with kDismissedExitCode, when the prompt was dismissed.
    static constexpr const char* kDismissedMessage =
        "Error executing command as another user: Request dismissed";
    // pkexec's exit status when it could not run the command as root: not authorised, or no polkit
    // authority to ask. A command may exit with it too (a shell's "not found"): only `failureSentence`
    // tells them apart, by pkexec's words.
    static constexpr int kNotRunExitCode = 127;
    // The starts of pkexec's lines for those two failures.
    static constexpr const char* kNoAuthorityMessages[] = {"Error getting authority",
                                                           "Error initializing authority"};
    static constexpr const char* kNotAuthorizedMessage =
        "Error executing command as another user: Not authorized";
    // The start of pkexec's line when no authentication agent is running and it has no terminal to ask
    // on, and its line when it is not installed setuid root: it asks nobody either way.
    static constexpr const char* kNoAgentMessage = "Error creating textual authentication agent";
    static constexpr const char* kNotSetuidMessage = "pkexec must be setuid root";

    // Starts pkexec through `runner` (null: a plain ProcessRunner).
    explicit AdminPrompt(std::shared_ptr<const ProcessRunner> runner = nullptr);
    virtual ~AdminPrompt();

    // Runs `command` (raw bytes without a NUL) as root and answers how it ended: pkexec's dismissal
    // (see `isDismissal`) when the prompt was dismissed, pkexec's 127 when authorisation failed,
    // otherwise the command's own status and output. An Error only when pkexec could not be started at
    // all.
    virtual Result<ProcessOutcome> run(const std::string& command) const;

    // Whether `run` can ask at all: the prompt's program is there and may be run. Reads one status; a
    // later answer may differ (the package removed meanwhile), which `run` then reports.
    virtual bool available() const;

    // True when `outcome` is pkexec reporting a dismissed prompt: exit status kDismissedExitCode with
    // kDismissedMessage as a line of standard error. A command that exits 126 itself is not a dismissal.
    static bool isDismissal(const ProcessOutcome& outcome);

    // A sentence of Quillmere's for pkexec's own failure to run the command (kNotRunExitCode with its
    // words on a line of standard error): polkit could not be reached, no authentication agent could ask,
    // pkexec is not installed setuid root, or the administrator did not authorise it. Nothing for any
    // other outcome, the command's own failures included.
    static std::optional<QString> failureSentence(const ProcessOutcome& outcome);

    // The request `run` hands to the runner: /usr/bin/pkexec with "/bin/sh", "-c" and `command`.
    static ProcessRequest request(const std::string& command);

private:
    std::shared_ptr<const ProcessRunner> m_runner;
};

} // namespace qm
