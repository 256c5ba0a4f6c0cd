/*
 * Drives a separate fake polkit service through two files in a private temporary tree: a rule
 * table it reads and a call log it writes. setRules turns the rules into lines of the form "ACTION
 * UID ANSWER", with "*" as a wildcard, and swaps the new table in whole. start launches the
 * service with a minimal environment that points at the test bus, then waits for it to print
 * "ready". calls reads the log back and clearCalls deletes it. The constructor writes an empty
 * table so that the service finds one from its first start.
 */
#include "support/FakePolkitAuthority.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>

namespace qm::test {
namespace {

// Gives the word the service's table uses for each Answer. Only approveAfter carries a number, its
// delay: a delayMs of 250 gives "approve-after-250".
QString answerWord(const FakePolkitAuthority::Rule& rule)
{
    switch (rule.answer) {
    case FakePolkitAuthority::Answer::dismissed:
        return QStringLiteral("dismissed");
    case FakePolkitAuthority::Answer::approveAfter:
        return QStringLiteral("approve-after-") + QString::number(rule.delayMs);
    case FakePolkitAuthority::Answer::hold:
        return QStringLiteral("hold");
    case FakePolkitAuthority::Answer::yes:
        return QStringLiteral("yes");
    case FakePolkitAuthority::Answer::no:
        return QStringLiteral("no");
    case FakePolkitAuthority::Answer::challenge:
        return QStringLiteral("challenge");
    case FakePolkitAuthority::Answer::error:
        return QStringLiteral("error");
    case FakePolkitAuthority::Answer::silent:
        return QStringLiteral("silent");
    }
    // Reached only for a value outside the enum, which then falls back to "no".
    return QStringLiteral("no");
}

} // namespace

FakePolkitAuthority::FakePolkitAuthority(QString busAddress) : m_address(std::move(busAddress))
{
    // With no rules, the file holds an empty table, so each call finds no matching rule.
    setRules({});
}

FakePolkitAuthority::~FakePolkitAuthority()
{
    // Kills the service before the members are destroyed, so the table and log folder go only
    // after it has exited.
    stop();
}

void FakePolkitAuthority::setRules(const std::vector<Rule>& rules)
{
    QByteArray table;
    for (const Rule& rule : rules) {
        // An empty action and any negative uid both become "*". For example, {"org.x.act", 1000,
        // approveAfter, 250} gives the line "org.x.act 1000 approve-after-250".
        table += (rule.action.isEmpty() ? QStringLiteral("*") : rule.action).toUtf8() + ' ' +
                 (rule.uid < 0 ? QByteArray("*") : QByteArray::number(rule.uid)) + ' ' +
                 answerWord(rule).toUtf8() + '\n';
    }
    // Written aside and renamed, so the service never reads half a table.
    m_folder.fileWithContent("table.new", table);
    std::filesystem::rename(m_folder.path("table.new"), m_folder.path("table"));
}

bool FakePolkitAuthority::start()
{
    // Any running instance is killed first, so a restart never leaves two services competing for
    // the name.
    stop();
    QProcessEnvironment environment;
    // Only PATH and the bus address are set, so nothing else from the test's environment reaches
    // the service.
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    m_process.setProcessEnvironment(environment);
    // The service's error output goes straight to the test's, while its standard output stays
    // readable for the "ready" line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(QM_TEST_FAKE_POLKIT_AUTHORITY),
                    {QString::fromStdString(m_folder.path("table").native()),
                     QString::fromStdString(m_folder.path("calls.log").native())});
    QElapsedTimer waited;
    waited.start();
    // Polls in steps of 100 ms until a whole line is available. It gives up once the process has
    // exited or a minute has passed.
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning || waited.elapsed() > 60'000)
            return false;
        m_process.waitForReadyRead(100);
    }
    // The first line must be exactly "ready" once surrounding whitespace is trimmed; any other
    // first output counts as a failed start.
    return m_process.readLine().trimmed() == "ready";
}

void FakePolkitAuthority::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waits up to a minute so the killed process is reaped before a later start.
    m_process.waitForFinished(60'000);
}

QStringList FakePolkitAuthority::calls() const
{
    QFile log(QString::fromStdString(m_folder.path("calls.log").native()));
    // With no log (no call yet, or after clearCalls) the result is an empty list.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void FakePolkitAuthority::clearCalls()
{
    // Removing a log that does not exist just returns false, so clearing twice does not throw.
    std::filesystem::remove(m_folder.path("calls.log"));
}

std::string FakePolkitAuthority::busPolicy()
{
    // The include line is skipped when that file is absent, because ignore_missing is set.
    return "  <policy user=\"root\">\n"
           "    <allow own=\"org.freedesktop.PolicyKit1\"/>\n"
           "  </policy>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"org.freedesktop.PolicyKit1\" "
           "send_interface=\"org.freedesktop.PolicyKit1.Authority\"/>\n"
           "  </policy>\n"
           "  <include "
           "ignore_missing=\"yes\">/usr/share/dbus-1/system.d/org.freedesktop.PolicyKit1.conf</include>\n";
}

} // namespace qm::test
