/*
 * Reads the helper's generated unit file and turns its CapabilityBoundingSet= names into two
 * forms: a setpriv bounding-set argument and a capability bit mask.
 * callerCheckUnderUnitCapabilities runs the caller-check probe under setpriv with that set. It
 * then compares the probe's printed CapEff with the mask, so a test fails unless the probe ran
 * with exactly the unit's capabilities. holdInMemory makes a child copy a library into a memfd at
 * kPreloadDescriptor, whose /proc/self/fd path memoryPreloadPath gives for LD_PRELOAD.
 */
#include "UnitCapabilities.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <utility>

namespace qm::test {
namespace {

// The capabilities the unit may name, by their name in a unit file.
constexpr std::array<std::pair<const char*, int>, 8> kKnownCapabilities{{
    {"CAP_CHOWN", CAP_CHOWN},
    {"CAP_DAC_OVERRIDE", CAP_DAC_OVERRIDE},
    {"CAP_DAC_READ_SEARCH", CAP_DAC_READ_SEARCH},
    {"CAP_FOWNER", CAP_FOWNER},
    {"CAP_KILL", CAP_KILL},
    {"CAP_SYS_PTRACE", CAP_SYS_PTRACE},
    {"CAP_SYS_ADMIN", CAP_SYS_ADMIN},
    {"CAP_SETUID", CAP_SETUID},
}};

// The names of the unit's CapabilityBoundingSet=, or nothing when it cannot be read.
std::optional<QList<QByteArray>> unitCapabilities()
{
    QFile unit(QStringLiteral(QM_TEST_HELPER_UNIT));
    if (!unit.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Only the first CapabilityBoundingSet= line counts. An empty value splits to one empty name,
    // which capabilityNumber rejects.
    for (const QByteArray& line : unit.readAll().split('\n')) {
        if (line.startsWith("CapabilityBoundingSet="))
            return line.mid(int(qstrlen("CapabilityBoundingSet="))).simplified().split(' ');
    }
    return std::nullopt;
}

std::optional<int> capabilityNumber(const QByteArray& name)
{
    for (const auto& [known, number] : kKnownCapabilities) {
        if (name == known)
            return number;
    }
    return std::nullopt;
}

} // namespace

QString unitBoundingSet()
{
    const std::optional<QList<QByteArray>> names = unitCapabilities();
    if (!names)
        return {};
    // Starting from -all keeps only the listed capabilities. Each name loses "CAP_" and is
    // lowercased, so CAP_DAC_OVERRIDE alone gives "-all,+dac_override".
    QString set = QStringLiteral("-all");
    for (const QByteArray& name : *names) {
        // One unknown name empties the whole set rather than being skipped.
        if (!capabilityNumber(name))
            return {};
        set += QStringLiteral(",+") + QString::fromLatin1(name.mid(4).toLower());
    }
    return set;
}

quint64 unitCapabilityMask()
{
    const std::optional<QList<QByteArray>> names = unitCapabilities();
    if (!names)
        return 0;
    quint64 mask = 0;
    for (const QByteArray& name : *names) {
        const std::optional<int> number = capabilityNumber(name);
        if (!number)
            return 0;
        // Each capability sets its bit, so CAP_CHOWN (0) with CAP_KILL (5) gives 0x21, comparable
        // with the hex that CapEff shows.
        mask |= quint64(1) << *number;
    }
    return mask;
}

std::optional<std::string> callerCheckUnderUnitCapabilities(pid_t pid, const std::string& trusted)
{
    const QString set = unitBoundingSet();
    EXPECT_FALSE(set.isEmpty()) << "the unit's capabilities could not be read: " << QM_TEST_HELPER_UNIT;
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral("/usr/bin/setpriv"),
                {QStringLiteral("--bounding-set=") + set, QStringLiteral(QM_TEST_HELPER_CHECK_PROBE),
                 QString::number(pid), QString::fromStdString(trusted)});
    // Waits at most two minutes, then kills and reaps the probe before its output is read.
    if (!probe.waitForFinished(120'000)) {
        probe.kill();
        probe.waitForFinished();
    }
    const QList<QByteArray> lines = probe.readAllStandardOutput().trimmed().split('\n');
    bool ok = false;
    // Expects exactly "CapEff\t<hex>" then the verdict; mid(7) skips "CapEff\t", and any other
    // shape leaves ok false.
    const quint64 effective =
        lines.size() == 2 && lines[0].startsWith("CapEff\t") ? lines[0].mid(7).toULongLong(&ok, 16) : 0;
    EXPECT_TRUE(ok && effective == unitCapabilityMask())
        << "the probe did not run with the unit's capabilities: " << lines.join('|').toStdString();
    // Checks again apart from EXPECT_TRUE, so a probe with the wrong capabilities yields "probe
    // failed" instead of its verdict.
    if (!ok || effective != unitCapabilityMask() || lines.size() != 2)
        return "probe failed";
    if (lines[1] == "admitted")
        return std::nullopt;
    return lines[1].toStdString();
}

QString memoryPreloadPath()
{
    return QStringLiteral("/proc/self/fd/") + QString::number(kPreloadDescriptor);
}

void holdInMemory(QProcess& process, const QByteArray& library, std::function<void()> first)
{
    // Only system calls run in the child: the test process has threads.
    process.setChildProcessModifier([library, first = std::move(first)] {
        if (first)
            first();
        // Runs in the child between fork and exec. No MFD_CLOEXEC, so the memfd survives exec; any
        // failure exits 126 before the program starts.
        const int memory = ::memfd_create("hook", 0);
        if (memory < 0)
            ::_exit(126);
        qsizetype written = 0;
        // Loops because write may take fewer bytes than asked.
        while (written < library.size()) {
            const ssize_t n =
                ::write(memory, library.constData() + written, std::size_t(library.size() - written));
            if (n <= 0)
                ::_exit(126);
            written += n;
        }
        // Moves the memfd to the fixed descriptor memoryPreloadPath names; the dup2 copy carries
        // no close-on-exec flag.
        if (memory != kPreloadDescriptor) {
            if (::dup2(memory, kPreloadDescriptor) < 0)
                ::_exit(126);
            ::close(memory);
        }
    });
}

} // namespace qm::test
