// The administrator is asked only about a removal the helper would do: its rules (paths, packaged files)
// run before polkit is asked and again when it acts, and the prompt names each path as inert text.
#include "HelperBusTest.h"
#include "helper/PolkitAuthority.h"
#include "helper/SystemThreatRemover.h"
#include "protocol/HelperProtocol.h"

#include <QCryptographicHash>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace qm::test {
namespace {

using Answer = FakePolkitAuthority::Answer;
using HelperRemovalPrompt = HelperBusTest;

const QString kAction = QStringLiteral("com.vellora.helper.remove-threat");

void put(const fs::path& path, const QByteArray& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(content.constData(), content.size());
}

// The test client's line for a reply.
QString line(const HelperProtocol::HelperReply& reply)
{
    return QStringLiteral("reply\t") + (reply.ok ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('\t') +
           reply.message + QLatin1Char('\t') + reply.code;
}

// dpkg's records under the fixture root: one installed package, "vendor", that installed `unit` (a system
// path) with `content`.
void recordPackaged(const fs::path& systemRoot, const std::string& unit, const QByteArray& content)
{
    const QByteArray md5 = QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
    put(systemRoot / "var/lib/dpkg/info/vendor.list", QByteArray::fromStdString(unit) + "\n");
    put(systemRoot / "var/lib/dpkg/info/vendor.md5sums",
        md5 + "  " + QByteArray::fromStdString(unit.substr(1)) + "\n");
    put(systemRoot / "var/lib/dpkg/status", "Package: vendor\nStatus: install ok installed\nVersion: 1\n\n");
}

// Waits until polkit was asked about a removal.
bool polkitAsked(FakePolkitAuthority& polkit)
{
    for (int waited = 0; waited < 120'000; waited += 20) {
        for (const QString& call : polkit.calls()) {
            if (call.startsWith(kAction))
                return true;
        }
        QThread::msleep(20);
    }
    return false;
}

TEST(RemovalPromptText, NamesEachPathAsInertTextOneToALine)
{
    const struct
    {
        const char* what;
        QStringList paths;
        QString shown;
    } rows[] = {
        {"plain paths, one to a line",
         {"/etc/systemd/system/a.service", "/etc/xdg/autostart/b.desktop"},
         "/etc/systemd/system/a.service\n/etc/xdg/autostart/b.desktop"},
        {"a new line inside a name reads as no second path",
         {"/etc/xdg/autostart/a\n/etc/systemd/system/b.service"},
         QStringLiteral("/etc/xdg/autostart/a\uFFFD/etc/systemd/system/b.service")},
        {"a direction override reads as no reversed name",
         {QStringLiteral("/etc/xdg/autostart/invoice\u202Efdp.desktop")},
         QStringLiteral("/etc/xdg/autostart/invoice\uFFFDfdp.desktop")},
        {"isolates, marks, separators and escapes",
         {QStringLiteral("/etc/xdg/autostart/a\u2066b\u200Fc\u2028d\x1b[2Je.desktop")},
         QStringLiteral("/etc/xdg/autostart/a\uFFFDb\uFFFDc\uFFFDd\uFFFD[2Je.desktop")},
        {"other scripts stay as they are",
         {QStringLiteral("/etc/xdg/autostart/caf\u00e9-\u05d0.desktop")},
         QStringLiteral("/etc/xdg/autostart/caf\u00e9-\u05d0.desktop")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PolkitAuthority::removalPromptText(row.paths), row.shown) << row.what;

    // Cut at its bound, never inside a character.
    const QString pair = QStringLiteral("\U0001F600");
    const QString longPath = QStringLiteral("/etc/xdg/autostart/") +
                             QString(PolkitAuthority::kMaxPromptPathText - 20, QLatin1Char('a')) + pair +
                             pair;
    const QString cut = PolkitAuthority::removalPromptText({longPath});
    EXPECT_LE(cut.size(), PolkitAuthority::kMaxPromptPathText + 1);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
    EXPECT_FALSE(cut.at(cut.size() - 2).isHighSurrogate());
}

// Whatever the rules refuse is answered with their refusal, and nobody is asked for a password for it:
// polkit (standing in for the administrator's prompt here) never hears of it. What they let through is
// asked about, naming its path.
TEST_F(HelperRemovalPrompt, ARemovalTheRulesRefuseNeverReachesPolkit)
{
    const std::string packaged = "/etc/systemd/system/packaged.service";
    const std::string free = "/etc/systemd/system/free.service";
    const QByteArray shipped = "[Service]\nExecStart=/usr/bin/vendord\n";
    put(onDisk(packaged), shipped);
    put(onDisk(free), "[Service]\nExecStart=/usr/local/bin/tool\n");
    put(onDisk("/etc/xdg/autostart/a\u202egpj.desktop"), "x");
    recordPackaged(root(), packaged, shipped);
    // An administrator who approves every prompt: a refusal here is the rules' alone.
    polkit().setRules({{kAction, 0, Answer::approveAfter, 0}, {QString(), 0, Answer::yes}});

    const struct
    {
        const char* what;
        QStringList paths;
        QString answer;
    } rows[] = {
        {"a path outside the allowed folders",
         {"/tmp/x"},
         "reply\t0\tRefused \u2014 1 path(s) outside the allowed system locations\trefused-outside"},
        {"a name that would read as another",
         {QString::fromStdString(free), QStringLiteral("/etc/xdg/autostart/a\u202egpj.desktop")},
         "reply\t0\tRefused \u2014 1 path(s) with a name Quillmere will not act on\trefused-name"},
        {"names with a newline, an escape and an isolate",
         {QStringLiteral("/etc/systemd/system/a\n.service"),
          QStringLiteral("/etc/systemd/system/b\x1b.service"),
          QStringLiteral("/etc/xdg/autostart/c\u2066.desktop")},
         "reply\t0\tRefused \u2014 3 path(s) with a name Quillmere will not act on\trefused-name"},
        // Nothing to do: no password is asked for it, and the answer is a removal's.
        {"a unit file never made",
         {"/etc/systemd/system/never-made.service"},
         "reply\t1\tRemoved 1 item\tremoved"},
        {"paths all gone, one named twice",
         {"/etc/systemd/system/never-made.service", "/etc/xdg/autostart/gone.desktop",
          "/etc/systemd/system/never-made.service"},
         "reply\t1\tRemoved 3 items\tremoved"},
        {"nothing", {}, "reply\t0\tNothing to remove\tnothing-to-remove"},
        {"a unit file its package vouches for",
         {QString::fromStdString(packaged)},
         line(SystemThreatRemover::refusedAsPackaged(QStringLiteral("packaged.service")))},
        {"a packaged unit file beside one that may go",
         {QString::fromStdString(free), QString::fromStdString(packaged)},
         line(SystemThreatRemover::refusedAsPackaged(QStringLiteral("packaged.service")))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        polkit().clearCalls();
        EXPECT_EQ(client(QStringList{"remove", ""} + row.paths), row.answer);
        EXPECT_EQ(polkit().calls(), QStringList()) << "polkit was asked";
    }
    EXPECT_TRUE(fs::exists(onDisk(packaged)));
    EXPECT_TRUE(fs::exists(onDisk(free)));
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char('|')).toStdString();

    // Positive control: what may go is asked about, by its path, and goes once approved, a path already
    // gone beside it counted as removed.
    polkit().clearCalls();
    EXPECT_EQ(client({"remove", "", QString::fromStdString(free), "/etc/systemd/system/never-made.service"}),
              "reply\t1\tRemoved 2 items\tremoved");
    EXPECT_EQ(polkit().calls().size(), 1) << polkit().calls().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(polkit().calls().value(0).startsWith(
        kAction + " system-bus-name uid=0 flags=1 path=" + QString::fromStdString(free)))
        << polkit().calls().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(fs::exists(onDisk(free)));
}

// The rules are applied again once an administrator approved: a unit a package put in place while the
// prompt was open stays.
TEST_F(HelperRemovalPrompt, TheRulesRunAgainWhenTheRemovalIsActedOn)
{
    const std::string unit = "/etc/systemd/system/late.service";
    const QByteArray shipped = "[Service]\nExecStart=/usr/bin/vendord\n";
    put(onDisk(unit), shipped);
    polkit().setRules({{kAction, 0, Answer::approveAfter, 2000}, {QString(), 0, Answer::yes}});
    const std::unique_ptr<QProcess> removal = startClient({"remove", "", QString::fromStdString(unit)});
    ASSERT_TRUE(polkitAsked(polkit())) << "the helper never asked polkit";
    recordPackaged(root(), unit, shipped);
    ASSERT_TRUE(removal->waitForFinished(300'000));
    EXPECT_EQ(QString::fromUtf8(removal->readAllStandardOutput()).trimmed(),
              line(SystemThreatRemover::refusedAsPackaged(QStringLiteral("late.service"))));
    EXPECT_TRUE(fs::exists(onDisk(unit)));
}

} // namespace
} // namespace qm::test
