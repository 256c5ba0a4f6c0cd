/*
 * Scripts answers to privileged commands. Each setter replaces, under `m_mutex`, how later
 * commands are answered. `run` records the command, copies the current setup and runs the hook. It
 * then answers the start error, the canned outcome or a real `/bin/sh -c` run, in that order of
 * precedence.
 */
#include "support/FakeAdminPrompt.h"

namespace qm::test {

ProcessOutcome FakeAdminPrompt::exitedWith(int code)
{
    ProcessOutcome outcome;
    outcome.exited = true;
    outcome.exitCode = code;
    return outcome;
}

void FakeAdminPrompt::answer(const ProcessOutcome& outcome)
{
    const std::lock_guard lock(m_mutex);
    m_outcome = outcome;
    m_startError.reset();
    // Clearing the start error and shell mode makes the latest setter decide how commands are
    // answered.
    m_shell = false;
}

void FakeAdminPrompt::answerExit(int code, const QByteArray& standardError)
{
    ProcessOutcome outcome = exitedWith(code);
    outcome.standardError = standardError;
    answer(outcome);
}

void FakeAdminPrompt::dismiss()
{
    // The message gets a trailing newline, matching how it would appear on standard error.
    answerExit(kDismissedExitCode, QByteArray(kDismissedMessage) + '\n');
}

void FakeAdminPrompt::failToStart(const Error& error)
{
    const std::lock_guard lock(m_mutex);
    m_startError = error;
    m_shell = false;
}

void FakeAdminPrompt::setAvailable(bool available)
{
    const std::lock_guard lock(m_mutex);
    m_available = available;
}

bool FakeAdminPrompt::available() const
{
    const std::lock_guard lock(m_mutex);
    return m_available;
}

void FakeAdminPrompt::runWithShell()
{
    const std::lock_guard lock(m_mutex);
    // The canned outcome stays stored, so a later `answer` call does not need to restore it.
    m_startError.reset();
    m_shell = true;
}

void FakeAdminPrompt::beforeRun(std::function<void(const std::string&)> hook)
{
    const std::lock_guard lock(m_mutex);
    m_hook = std::move(hook);
}

std::vector<std::string> FakeAdminPrompt::commands() const
{
    const std::lock_guard lock(m_mutex);
    return m_commands;
}

qm::Result<ProcessOutcome> FakeAdminPrompt::run(const std::string& command) const
{
    std::function<void(const std::string&)> hook;
    ProcessOutcome outcome;
    std::optional<Error> startError;
    bool shell = false;
    {
        const std::lock_guard lock(m_mutex);
        // Recorded before the start error is checked, so commands that fail to start still appear
        // in `commands()`.
        m_commands.push_back(command);
        hook = m_hook;
        outcome = m_outcome;
        startError = m_startError;
        shell = m_shell;
    }
    // The hook runs outside the lock, so it may call back into this object (for example
    // `commands()` or a setter) without deadlocking.
    if (hook)
        hook(command);
    if (startError)
        return *startError;
    if (!shell)
        return outcome;
    ProcessRequest request;
    request.program = "/bin/sh";
    request.arguments = {"-c", command};
    // No deadline or environment is set on the request, so the command runs with
    // `ProcessRequest`'s defaults.
    return ProcessRunner().run(request);
}

} // namespace qm::test
