/*
 * Drives the user's systemd manager by running `systemctl --user` through a ProcessRunner. Public
 * calls pass unit names through `withNames`, which checks each one with `isUnitName` and appends
 * it once after a fixed lead of arguments ending in "--". The private `systemctl` then runs the
 * program with a 30-second deadline and a 64 KiB output cap, and it maps failures to POSIX-domain
 * errors with text for the user. Only `active` reads the output, pairing its lines with the names
 * in order.
 */
#include "core/startup/UserServiceManager.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <string_view>

namespace qm {

// A null runner is replaced, so `m_runner` is never null in later calls.
UserServiceManager::UserServiceManager(std::shared_ptr<const ProcessRunner> runner, Path systemctl)
    : m_runner(runner ? std::move(runner) : std::make_shared<const ProcessRunner>()),
      m_systemctl(std::move(systemctl))
{}

bool UserServiceManager::isUnitName(const std::string& name)
{
    if (name.empty() || name.size() > 255 || name.front() == '-' || name.front() == '.')
        return false;
    for (const char c : name) {
        // Only ASCII letters, digits and these six characters pass, so glob characters such as "*"
        // and non-ASCII bytes never pass.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string_view(":-_.\\@").find(c) != std::string_view::npos;
        if (!plain)
            return false;
    }
    constexpr std::array<std::string_view, 4> types{".service", ".timer", ".socket", ".path"};
    for (const std::string_view type : types) {
        // The name must be longer than the suffix. Example: "backup.timer" passes, while
        // "backup.target" and a bare ".timer" do not.
        if (name.size() > type.size() && name.compare(name.size() - type.size(), type.size(), type) == 0)
            return true;
    }
    return false;
}

Result<std::vector<std::string>> UserServiceManager::withNames(std::vector<std::string> arguments,
                                                               const std::vector<Path>& unitFiles)
{
    const std::size_t first = arguments.size();
    for (const Path& file : unitFiles) {
        const std::string name = file.filename().native();
        if (!isUnitName(name)) {
            //: %1 is a file name that does not read as a systemd unit's.
            return Error(ErrorDomain::Posix, EINVAL,
                         QCoreApplication::translate("UserServiceManager", "%1 isn't a service's name.")
                             .arg(FileSystem::displayName(file.filename())));
        }
        // Duplicates are searched for only after the lead arguments, so names are compared with
        // other names and never with "--user" or the verb.
        if (std::find(arguments.begin() + std::ptrdiff_t(first), arguments.end(), name) == arguments.end())
            arguments.push_back(name);
    }
    return arguments;
}

Result<void> UserServiceManager::stop(const std::vector<Path>& unitFiles) const
{
    if (unitFiles.empty())
        return {};
    Result<std::vector<std::string>> arguments = withNames({"--user", "stop", "--"}, unitFiles);
    if (!arguments)
        return arguments.error();
    if (Result<QByteArray> ran = systemctl(std::move(*arguments)); !ran)
        return ran.error();
    return {};
}

Result<void> UserServiceManager::reload() const
{
    if (Result<QByteArray> ran = systemctl({"--user", "daemon-reload"}); !ran)
        return ran.error();
    return {};
}

Result<std::vector<std::string>> UserServiceManager::active(const std::vector<Path>& unitFiles) const
{
    if (unitFiles.empty())
        return std::vector<std::string>{};
    // The count of the lead arguments "--user", "is-active" and "--". The names after them are
    // copied before the vector is moved away.
    constexpr std::size_t lead = 3;
    Result<std::vector<std::string>> arguments = withNames({"--user", "is-active", "--"}, unitFiles);
    if (!arguments)
        return arguments.error();
    const std::vector<std::string> names(arguments->begin() + lead, arguments->end());
    // is-active exits with 3 when one of them is not active; its answer is the lines, one per name.
    const Result<QByteArray> answer = systemctl(std::move(*arguments), true);
    if (!answer)
        return answer.error();
    // Example: for a.service and b.timer, the output "active\ninactive\n" splits into three
    // pieces. The empty last piece is dropped, and only a.service is returned.
    QList<QByteArray> states = answer->split('\n');
    if (!states.isEmpty() && states.back().isEmpty())
        states.removeLast();
    if (std::size_t(states.size()) != names.size()) {
        return Error(ErrorDomain::Posix, EIO,
                     QCoreApplication::translate("UserServiceManager",
                                                 "Your service manager didn't answer or refused."));
    }
    std::vector<std::string> active;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Only the exact state "active" counts; states such as "activating" or "failed" do not.
        if (states[qsizetype(i)].trimmed() == "active")
            active.push_back(names[i]);
    }
    return active;
}

Result<void> UserServiceManager::start(const std::string& name) const
{
    return one("start", name);
}

Result<void> UserServiceManager::restart(const std::string& name) const
{
    return one("restart", name);
}

Result<void> UserServiceManager::one(const char* verb, const std::string& name) const
{
    // The one name goes through `withNames`, so `isUnitName` checks it before anything runs.
    if (Result<std::vector<std::string>> arguments = withNames({"--user", verb, "--"}, {Path(name)});
        !arguments)
        return arguments.error();
    else if (Result<QByteArray> ran = systemctl(std::move(*arguments)); !ran)
        return ran.error();
    return {};
}

Result<QByteArray> UserServiceManager::systemctl(std::vector<std::string> arguments, bool anyStatus) const
{
    ProcessRequest request;
    request.program = m_systemctl;
    request.arguments = std::move(arguments);
    request.environment = ProcessRequest::userSessionEnvironment();
    request.deadline = std::chrono::seconds(30);
    request.outputCap = 64 * 1024;
    const Result<ProcessOutcome> outcome = m_runner->run(request);
    // The runner's error code is kept, but its text is replaced with a sentence for the user.
    if (!outcome) {
        //: Why a service of the user's could not be stopped: systemctl could not be started.
        return Error(ErrorDomain::Posix, outcome.error().code(),
                     QCoreApplication::translate("UserServiceManager", "systemctl couldn't be run."));
    }
    // With `anyStatus`, a non-zero exit is accepted only after a normal exit, within the deadline
    // and with untruncated output, so that `active` sees every line. Otherwise the runner's own
    // success test decides.
    if (!(anyStatus ? outcome->exited && !outcome->timedOut && !outcome->standardOutputTruncated
                    : outcome->succeeded())) {
        //: Why a service of the user's could not be stopped or forgotten.
        return Error(ErrorDomain::Posix, EIO,
                     QCoreApplication::translate("UserServiceManager",
                                                 "Your service manager didn't answer or refused."));
    }
    return outcome->standardOutput;
}

} // namespace qm
