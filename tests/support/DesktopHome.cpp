#include "support/DesktopHome.h"

#include "platform/ProcessRunner.h"

#include <chrono>
#include <string>

extern char** environ;

namespace qm::test {

// The generator starts through ProcessRunner (posix_spawn), not QProcess: Qt starts its children with
// clone(CLONE_VM | CLONE_VFORK), which ThreadSanitizer does not follow, and the child then runs the
// sanitizer's hooks on this process's own thread state, which loses the test thread's synchronisation.
std::string generateDesktopHome(const std::filesystem::path& home, const std::filesystem::path& systemRoot,
                                double scale, const std::vector<std::string>& features)
{
    ProcessRequest request;
    request.program = "/usr/bin/python3";
    request.arguments = {QM_DESKTOP_HOME_GENERATOR, home.native(), "--scale",
                         std::to_string(scale),     "--system",    systemRoot.native()};
    request.arguments.insert(request.arguments.end(), features.begin(), features.end());
    request.environment.clear();
    for (char** entry = environ; *entry != nullptr; ++entry)
        request.environment.emplace_back(*entry);
    request.deadline = std::chrono::minutes(2);
    const Result<ProcessOutcome> outcome = ProcessRunner().run(request);
    if (!outcome.ok())
        return "python3 does not start: " + outcome.error().description().toStdString();
    if (outcome->timedOut)
        return "the generator did not finish in two minutes";
    if (!outcome->succeeded())
        return "the generator failed: " + outcome->standardOutput.toStdString() +
               outcome->standardError.toStdString();
    return {};
}

} // namespace qm::test
