#pragma once

#include "platform/ProcessRunner.h"

#include <QByteArray>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

// A process runner that starts nothing: it records each request's program and arguments (joined by
// blanks) and answers with the exit code `exitCode` gives for them (0 by default) and the output
// `standardOutput` gives (none by default). `onRun`, when set,
// is called first, on the calling thread, to look at the world as the child would have seen it. Safe
// to call from several threads.
class RecordingProcessRunner final : public ProcessRunner
{
public:
    std::function<int(const std::string& commandLine)> exitCode = [](const std::string&) { return 0; };
    // What the child writes on standard output (nothing by default).
    std::function<QByteArray(const std::string& commandLine)> standardOutput;
    std::function<void(const std::string& commandLine)> onRun;

    std::vector<std::string> commandLines() const
    {
        const std::lock_guard lock(m_mutex);
        return m_lines;
    }

    Result<ProcessOutcome> run(const ProcessRequest& request) const override
    {
        std::string line = request.program.native();
        for (const std::string& argument : request.arguments)
            line += ' ' + argument;
        if (onRun)
            onRun(line);
        {
            const std::lock_guard lock(m_mutex);
            m_lines.push_back(line);
        }
        ProcessOutcome outcome;
        outcome.exited = true;
        outcome.exitCode = exitCode(line);
        if (standardOutput)
            outcome.standardOutput = standardOutput(line);
        return outcome;
    }

private:
    mutable std::mutex m_mutex;
    mutable std::vector<std::string> m_lines;
};

} // namespace qm::test
