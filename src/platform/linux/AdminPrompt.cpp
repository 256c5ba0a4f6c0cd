#include "platform/AdminPrompt.h"

#include <QCoreApplication>
#include <QList>

#include <unistd.h>

#include <algorithm>

namespace qm {

AdminPrompt::AdminPrompt(std::shared_ptr<const ProcessRunner> runner)
    : m_runner(runner ? std::move(runner) : std::make_shared<ProcessRunner>())
{}

AdminPrompt::~AdminPrompt() = default;

ProcessRequest AdminPrompt::request(const std::string& command)
{
    ProcessRequest request;
    request.program = "/usr/bin/pkexec";
    request.arguments = {"/bin/sh", "-c", command};
    // What the command prints is only ever shown as one short sentence.
    request.outputCap = 1024 * 1024;
    return request;
}

Result<ProcessOutcome> AdminPrompt::run(const std::string& command) const
{
    return m_runner->run(request(command));
}

bool AdminPrompt::available() const
{
    return ::access(request({}).program.c_str(), X_OK) == 0;
}

bool AdminPrompt::isDismissal(const ProcessOutcome& outcome)
{
    if (!outcome.exited || outcome.exitCode != kDismissedExitCode)
        return false;
    // pkexec prints its reason on a line of its own (GLib may warn on other lines first).
    const QByteArray message(kDismissedMessage);
    const QList<QByteArray> lines = outcome.standardError.split('\n');
    return std::any_of(lines.begin(), lines.end(),
                       [&message](const QByteArray& line) { return line == message; });
}

std::optional<QString> AdminPrompt::failureSentence(const ProcessOutcome& outcome)
{
    if (!outcome.exited || outcome.exitCode != kNotRunExitCode)
        return std::nullopt;
    const QList<QByteArray> lines = outcome.standardError.split('\n');
    const auto anyLineStarts = [&lines](const char* words) {
        return std::any_of(lines.begin(), lines.end(),
                           [words](const QByteArray& line) { return line.startsWith(words); });
    };
    // pkexec finds no polkit authority to ask (the polkit service is missing, stopped or off the bus).
    if (std::any_of(std::begin(kNoAuthorityMessages), std::end(kNoAuthorityMessages), anyLineStarts)) {
        //: The administrator's prompt (pkexec) could not ask polkit, the system's authorisation service.
        return QCoreApplication::translate("AdminPrompt",
                                           "The administrator prompt can't be shown because polkit can't be "
                                           "reached.");
    }
    if (anyLineStarts(kNoAgentMessage)) {
        //: The administrator's prompt (pkexec) found no authentication agent of the desktop to ask with.
        return QCoreApplication::translate(
            "AdminPrompt", "The administrator prompt can't be shown because no authentication "
                           "agent is running.");
    }
    if (anyLineStarts(kNotSetuidMessage)) {
        //: The administrator's prompt (pkexec) is installed without the rights it needs to act as root.
        return QCoreApplication::translate("AdminPrompt",
                                           "The administrator prompt can't be shown because pkexec isn't "
                                           "installed to run as root.");
    }
    if (anyLineStarts(kNotAuthorizedMessage)) {
        //: The administrator's prompt (pkexec) ended without the administrator's approval.
        return QCoreApplication::translate("AdminPrompt", "The administrator didn't authorise this.");
    }
    return std::nullopt;
}

} // namespace qm
