// The helper's test build on a private bus, called by the trusted test client: every reply of the three
// actions, answers while an action runs, refusal of other callers, and removals on a fixture system root.
#include "FakeTools.h"
#include "HelperBusTest.h"
#include "HelperReplyPrinting.h"
#include "protocol/HelperProtocol.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace qm::test {
namespace {

// The whole line, flag 0, for a request whose path resolves outside the allowed locations; every
// row of the link test expects exactly this, and its code differs from refused-outside.
const QString kOutside = QStringLiteral(
    "reply\t0\tRefused \u2014 a path resolves outside the allowed system locations\tresolves-outside");
// Begins with a space so it can be appended straight to a removal sentence, as in "Removed 1 item"
// + kStillRunning.
const QString kStillRunning = QStringLiteral(
    " (the process may still be running until it exits or the computer restarts \u2014 it won't launch "
    "again automatically)");

// The test client's line for a reply: its flag, its English sentence and its message code.
QString reply(bool ok, const QString& message, const char* code)
{
    // Fields are joined with tabs: reply(true, "DNS cache flushed", "dns-cache-flushed") gives
    // "reply", "1", the sentence and the code, separated by tabs.
    return QStringLiteral("reply\t") + (ok ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('\t') +
           message + QLatin1Char('\t') + QString::fromLatin1(code);
}

// Creates parents and truncates, writing the exact bytes: the default "x" makes a non-empty file,
// while an empty array makes an empty one, as for the control file.
void put(const fs::path& path, const QByteArray& content = "x")
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.constData(), content.size());
}

QByteArray contents(const fs::path& path)
{
    QFile file(QString::fromStdString(path.native()));
    // A file that cannot be opened reads as "<missing>", so an absent file never equals an empty
    // one; the freeMemory rows depend on that difference.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

using HelperActionsOnTheBus = HelperBusTest;
using HelperCallers = HelperBusTest;
using HelperRemoval = HelperBusTest;

// The first call makes the bus start the helper; answering the version runs no tool, so nothing is
// logged.
TEST_F(HelperActionsOnTheBus, VersionIsAnsweredByTheHelperTheBusStarts)
{
    EXPECT_EQ(client({"version"}), QStringLiteral("version\t1.0"));
    EXPECT_TRUE(calls().isEmpty());
}

TEST_F(HelperActionsOnTheBus, FreeMemorySyncsThenDropsCaches)
{
    // Each row sets up the fake sync and the control file, then checks the reply, the logged call,
    // the bytes in the control file and whether the file still exists.
    struct Row
    {
        const char* what;
        const char* sync; // the fake's body; nullptr: no such program
        bool controlFile;
        QString expected;
        QByteArray written;
    };
    // The drop is written only after sync succeeds: in both failing sync rows the control file
    // stays empty. A sync that cannot start reports -1, and a missing control file reports 1 even
    // though sync was called.
    const std::vector<Row> rows = {
        {"both succeed", "exit 0", true, reply(true, "Page cache dropped", "page-cache-dropped"), "3"},
        {"sync fails", "exit 1", true, reply(false, "drop_caches failed (1)", "drop-caches-failed"), ""},
        {"sync cannot start", nullptr, true, reply(false, "drop_caches failed (-1)", "drop-caches-failed"),
         ""},
        {"the write fails", "exit 0", false, reply(false, "drop_caches failed (1)", "drop-caches-failed"),
         "<missing>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        clearCalls();
        // Without a fake, the helper finds no sync among the fixture's tools and cannot start one.
        if (row.sync)
            writeTool("sync", row.sync);
        else
            fs::remove(tool("sync"));
        // Removing and then recreating the file resets what the previous row wrote, so each row
        // starts with an empty file or none.
        fs::remove(dropCaches());
        if (row.controlFile)
            put(dropCaches(), "");

        EXPECT_EQ(client({"action", "freeMemory"}), row.expected);
        // Each fake logs its own call, so a missing sync leaves the log empty; the trailing space
        // is the name followed by no arguments.
        EXPECT_EQ(calls(), row.sync ? QStringList{"sync "} : QStringList{});
        EXPECT_EQ(contents(dropCaches()), row.written);
        // The kernel's control file is written, never created.
        EXPECT_EQ(fs::exists(dropCaches()), row.controlFile);
    }
}

// Both programs are called in every row that has them; only resolvectl's result decides success,
// while a failing or missing nscd only changes the sentence and the code.
TEST_F(HelperActionsOnTheBus, FlushDnsAlwaysRunsBothCommandsAndTheFirstDecides)
{
    struct Row
    {
        const char* resolvectl; // nullptr: no such program
        const char* nscd;
        QString expected;
    };
    const std::vector<Row> rows = {
        {"exit 0", "exit 0", reply(true, "DNS cache flushed", "dns-cache-flushed")},
        {"exit 0", "exit 1",
         reply(true, "DNS cache flushed (responder not re-signalled)", "dns-cache-flushed-resolver-only")},
        {"exit 0", nullptr,
         reply(true, "DNS cache flushed (responder not re-signalled)", "dns-cache-flushed-resolver-only")},
        {"exit 1", "exit 0", reply(false, "Flush failed", "dns-flush-failed")},
        {nullptr, "exit 0", reply(false, "Flush failed", "dns-flush-failed")},
        {"exit 1", "exit 1", reply(false, "Flush failed", "dns-flush-failed")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("resolvectl ") + (row.resolvectl ? row.resolvectl : "missing") + ", nscd " +
                     (row.nscd ? row.nscd : "missing"));
        clearCalls();
        // Both branches are void, so the conditional expression is well formed; later tests use
        // the same form.
        row.resolvectl ? writeTool("resolvectl", row.resolvectl) : void(fs::remove(tool("resolvectl")));
        row.nscd ? writeTool("nscd", row.nscd) : void(fs::remove(tool("nscd")));

        EXPECT_EQ(client({"action", "flushDNS"}), row.expected);
        // The expected calls list only the fakes present, in the order the helper runs them:
        // resolvectl, then nscd.
        QStringList expectedCalls;
        if (row.resolvectl)
            expectedCalls << "resolvectl flush-caches";
        if (row.nscd)
            expectedCalls << "nscd --invalidate=hosts";
        EXPECT_EQ(calls(), expectedCalls);
    }
}

TEST_F(HelperActionsOnTheBus, MaintenanceRunsEveryFolderAsATransientUnitAndReportsTheFirstFailure)
{
    const std::string runParts = tool("run-parts").native();
    const std::string daily = (fixture() / "etc/cron.daily").native();
    const std::string weekly = (fixture() / "etc/cron.weekly").native();
    const std::string monthly = (fixture() / "etc/cron.monthly").native();
    // Each folder in a unit of its own, with what is left of the 780 s a run may take (N below).
    const auto unit = [&](const std::string& name, const std::string& folder) {
        return QString::fromStdString("systemd-run --unit=quillmere-maintenance-" + name +
                                      " --wait --collect --quiet --property=RuntimeMaxSec=N " + runParts +
                                      " " + folder);
    };
    // Each systemd-run line is followed by the run-parts line the fake logs when the unit runs it:
    // daily first, then weekly, then monthly.
    const QStringList allThree{unit("daily", daily),     QString::fromStdString("run-parts " + daily),
                               unit("weekly", weekly),   QString::fromStdString("run-parts " + weekly),
                               unit("monthly", monthly), QString::fromStdString("run-parts " + monthly)};
    // Captures the digits after RuntimeMaxSec= and needs the space after them, so only the whole
    // number is taken.
    const QRegularExpression limit(QStringLiteral("RuntimeMaxSec=([0-9]+) "));
    struct Row
    {
        const char* what;
        const char* runParts; // nullptr: no such program
        bool systemdRun;
        bool serviceManager; // whether the root holds /run/systemd/system
        QString expected;
    };
    // A failing folder does not stop the later ones: every row where all pieces exist expects all
    // three units, and the reply carries the first nonzero code, 3 for weekly over monthly's 4, 2
    // for daily over the rest. Each missing piece gives -1 with nothing logged.
    const std::vector<Row> rows = {
        {"all succeed", "exit 0", true, true,
         reply(true, "Maintenance scripts ran", "maintenance-scripts-ran")},
        {"weekly fails", "case \"$1\" in *weekly) exit 1;; esac", true, true,
         reply(false, "run-parts failed (1)", "maintenance-scripts-failed")},
        {"the first failure decides", "case \"$1\" in *weekly) exit 3;; *monthly) exit 4;; esac", true, true,
         reply(false, "run-parts failed (3)", "maintenance-scripts-failed")},
        {"every folder fails", "case \"$1\" in *daily) exit 2;; *) exit 5;; esac", true, true,
         reply(false, "run-parts failed (2)", "maintenance-scripts-failed")},
        {"no run-parts", nullptr, true, true,
         reply(false, "run-parts failed (-1)", "maintenance-scripts-failed")},
        {"no systemd-run", "exit 0", false, true,
         reply(false, "run-parts failed (-1)", "maintenance-scripts-failed")},
        {"no service manager", "exit 0", true, false,
         reply(false, "run-parts failed (-1)", "maintenance-scripts-failed")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        clearCalls();
        row.runParts ? writeTool("run-parts", row.runParts) : void(fs::remove(tool("run-parts")));
        row.systemdRun ? FakeTools::writeSystemdRun(tool("systemd-run"), callLog())
                       : void(fs::remove(tool("systemd-run")));
        // The service manager is stood in for by this folder alone: with it present units run, and
        // with it removed nothing runs.
        row.serviceManager ? void(fs::create_directories(root() / "run/systemd/system"))
                           : void(fs::remove_all(root() / "run/systemd"));

        EXPECT_EQ(client({"action", "runMaintenance"}), row.expected);
        QStringList logged = calls();
        std::vector<int> limits;
        // Each logged line with a limit gives up its number and gets N in its place, so the list
        // compares with allThree whatever time passed.
        for (QString& line : logged) {
            if (const QRegularExpressionMatch match = limit.match(line); match.hasMatch()) {
                limits.push_back(match.captured(1).toInt());
                line.replace(limit, QStringLiteral("RuntimeMaxSec=N "));
            }
        }
        // Without any one of run-parts, systemd-run or the service manager folder, the helper
        // starts no unit at all, not even daily.
        const bool runs = row.runParts && row.systemdRun && row.serviceManager;
        EXPECT_EQ(logged, runs ? allThree : QStringList{});
        // Each limit is what is left of 780 s; the fakes take no time, so every one stays between
        // 770 and 780, and the first is exactly 780. Had daily taken 2 s, weekly would get about
        // 778.
        for (const int seconds : limits) {
            EXPECT_LE(seconds, 780);
            EXPECT_GE(seconds, 770) << "the fakes take no time";
        }
        if (!limits.empty()) {
            EXPECT_EQ(limits.front(), 780);
        }
    }
}

// Only the exact spelling runs an action: a change of case, a leading or trailing space, a
// trailing newline, the empty string and unknown names all give unknown-action, and no fake is
// called.
TEST_F(HelperActionsOnTheBus, NamesThatAreNotExactlyAnActionRunNothing)
{
    for (const char* name : {"FreeMemory", "freememory", " flushDNS", "flushDNS ", "flushdns",
                             "runmaintenance", "", "purge", "freeMemory\n"}) {
        EXPECT_EQ(client({"action", QString::fromUtf8(name)}),
                  reply(false, "Unknown action", "unknown-action"))
            << '"' << name << '"';
    }
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char('|')).toStdString();
}

TEST_F(HelperActionsOnTheBus, OtherRequestsAreAnsweredWhileASlowActionRuns)
{
    // The fake sync marks that it started, then waits for the release file, so the action stays
    // inside the helper until the test lets it go.
    const std::string started = (fixture() / "started").native();
    const std::string release = (fixture() / "release").native();
    writeTool("sync",
              "touch '" + started + "'\nwhile [ ! -e '" + release + "' ]; do sleep 0.05; done\nexit 0");

    const std::unique_ptr<QProcess> slow = startClient({"action", "freeMemory"});
    ASSERT_TRUE(slow->waitForStarted());
    // Polls every 20 ms for up to 120 s; the calls below prove something only once the slow action
    // is known to be running.
    for (int waited = 0; !fs::exists(started) && waited < 120'000; waited += 20)
        QThread::msleep(20);
    ASSERT_TRUE(fs::exists(started)) << "the slow action never started";

    // The client gives up after a minute: only a helper that waits for the action would make it.
    EXPECT_EQ(client({"--timeout-ms", "60000", "version"}), QStringLiteral("version\t1.0"));
    EXPECT_EQ(client({"--timeout-ms", "60000", "action", "flushDNS"}),
              reply(true, "DNS cache flushed", "dns-cache-flushed"));
    // The slow client is still waiting, so both answers above came while its action ran.
    EXPECT_EQ(slow->state(), QProcess::Running);

    // Creating the release file ends the fake's loop; its reply is then read with the newline
    // trimmed.
    put(release);
    ASSERT_TRUE(slow->waitForFinished(300'000));
    EXPECT_EQ(QString::fromUtf8(slow->readAllStandardOutput()).trimmed(),
              reply(true, "Page cache dropped", "page-cache-dropped"));
}

TEST_F(HelperActionsOnTheBus, RequestsBeyondWhatTheHelperHoldsAreTurnedAwayAtOnce)
{
    // The action blocks until released, so all requests are outstanding at once: the helper holds 256
    // (one run, the rest waiting for its reply) and turns the others away without running them.
    const std::string release = (fixture() / "release").native();
    // This sync fake only waits, so the single run it starts keeps every request that arrives
    // meanwhile outstanding.
    writeTool("sync", "while [ ! -e '" + release + "' ]; do sleep 0.05; done\nexit 0");
    constexpr int kSent = 300;
    constexpr int kHeld = 256;

    // The flood client sends kSent freeMemory calls; with kHeld at 256, kSent - kHeld, that is 44,
    // must come back LimitsExceeded.
    const std::unique_ptr<QProcess> flood = startClient({"flood", QString::number(kSent), "3", "freeMemory"});
    ASSERT_TRUE(flood->waitForStarted());
    QStringList answers;
    // Collects whole lines only; a partial line stays buffered for the next round.
    const auto readAnswers = [&] {
        while (flood->canReadLine())
            answers << QString::fromUtf8(flood->readLine()).trimmed();
    };
    const QString limitsExceeded = QStringLiteral("error\torg.freedesktop.DBus.Error.LimitsExceeded");
    // Reads for up to 120 s until all 44 rejections have arrived; waitForReadyRead(20) is the
    // pause between rounds.
    for (int waited = 0; answers.count(limitsExceeded) < kSent - kHeld && waited < 120'000; waited += 20) {
        flood->waitForReadyRead(20);
        readAnswers();
    }
    // Before the release the only answers are those 44 rejections: no held request has been
    // answered yet.
    EXPECT_EQ(answers, QStringList(kSent - kHeld, limitsExceeded)) << "before any action finished";
    // The version is still answered, and nothing turned away ever ran.
    EXPECT_EQ(client({"--timeout-ms", "60000", "version"}), QStringLiteral("version\t1.0"));

    // Once released, the single run ends and all 256 held requests get its success reply, 300
    // answers in all.
    put(release);
    ASSERT_TRUE(flood->waitForFinished(300'000));
    readAnswers();
    EXPECT_EQ(answers.count(reply(true, "Page cache dropped", "page-cache-dropped")), kHeld);
    EXPECT_EQ(answers.size(), kSent);
    // Every request held arrived while the first run was going, and was answered by that run.
    EXPECT_EQ(calls().count(QStringLiteral("sync ")), 1);
    // Every answered request gave its place back.
    EXPECT_EQ(client({"action", "freeMemory"}), reply(true, "Page cache dropped", "page-cache-dropped"));
}

TEST_F(HelperActionsOnTheBus, MaintenanceRunsOneAtATimeAndEveryCallerGetsTheReply)
{
    // Each unit takes a moment and logs "overlap" when another one is going at the same time.
    FakeTools::writeSystemdRun(tool("systemd-run"), callLog(), fixture() / "unit-running");
    // Each run-parts takes 0.2 s, so a unit started while another was running would overlap it and
    // be logged as such.
    writeTool("run-parts", "sleep 0.2");
    constexpr int kSent = 64;

    const std::unique_ptr<QProcess> flood =
        startClient({"flood", QString::number(kSent), "4", "runMaintenance"});
    ASSERT_TRUE(flood->waitForFinished(300'000));
    // One answer per line with empty lines dropped; every one of the 64 must be the success reply.
    const QStringList answers =
        QString::fromUtf8(flood->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(answers, QStringList(kSent, reply(true, "Maintenance scripts ran", "maintenance-scripts-ran")));

    const QStringList logged = calls();
    EXPECT_FALSE(logged.contains(QStringLiteral("overlap"))) << logged.join(QLatin1Char('|')).toStdString();
    // Whole runs one after the other: daily, weekly, monthly, daily, ... and far fewer than requests.
    const qsizetype units = logged.count() / 2;
    ASSERT_EQ(units % 3, 0) << logged.join(QLatin1Char('|')).toStdString();
    for (qsizetype i = 0; i < units; ++i) {
        // Unit i belongs to folder i mod 3, 0 daily, 1 weekly, 2 monthly, so the order repeats run
        // after run.
        const char* folder = i % 3 == 0 ? "daily" : i % 3 == 1 ? "weekly" : "monthly";
        EXPECT_TRUE(
            logged[2 * i].startsWith(QStringLiteral("systemd-run --unit=quillmere-maintenance-") + folder))
            << logged[2 * i].toStdString();
        EXPECT_TRUE(logged[2 * i + 1].startsWith(QStringLiteral("run-parts ")))
            << logged[2 * i + 1].toStdString();
    }
    // units / 3 is the number of runs, and it must stay below 64 / 4, that is 16. Example: 30
    // logged lines are 15 units, or 5 runs.
    EXPECT_LT(units / 3, kSent / 4) << "repeat requests joined the run that was going";

    // Another action is not held up by a run of this one.
    const std::string release = (fixture() / "release").native();
    // This time run-parts waits for the release file, holding a maintenance run open while
    // flushDNS is asked for.
    writeTool("run-parts", "while [ ! -e '" + release + "' ]; do sleep 0.05; done");
    const std::unique_ptr<QProcess> slow = startClient({"action", "runMaintenance"});
    ASSERT_TRUE(slow->waitForStarted());
    EXPECT_EQ(client({"--timeout-ms", "60000", "action", "flushDNS"}),
              reply(true, "DNS cache flushed", "dns-cache-flushed"));
    put(release);
    ASSERT_TRUE(slow->waitForFinished(300'000));
    EXPECT_EQ(QString::fromUtf8(slow->readAllStandardOutput()).trimmed(),
              reply(true, "Maintenance scripts ran", "maintenance-scripts-ran"));
}

// Every helper method called by anything but the trusted client at its own path must give
// AccessDenied and run nothing.
TEST_F(HelperCallers, AnyOtherExecutableIsDeniedBeforeAnythingRuns)
{
    const std::string daemon = "/etc/systemd/system/a.service";
    put(onDisk(daemon));

    // This test program itself, connected to the same bus.
    {
        const QString name = QStringLiteral("qm-untrusted-caller");
        QDBusConnection bus = QDBusConnection::connectToBus(busAddress(), name);
        ASSERT_TRUE(bus.isConnected());
        for (const QDBusMessage& call :
             {HelperProtocol::versionCall(), HelperProtocol::performActionCall(QStringLiteral("freeMemory")),
              HelperProtocol::removeSystemThreatCall(QStringLiteral("a"),
                                                     {QString::fromStdString(daemon)})}) {
            // Blocks for up to 120 s; for all three methods the answer must be an error, and the
            // AccessDenied one.
            const QDBusMessage answer = bus.call(call, QDBus::Block, 120'000);
            EXPECT_EQ(answer.type(), QDBusMessage::ErrorMessage) << call.member().toStdString();
            EXPECT_EQ(answer.errorName(), HelperProtocol::accessDeniedError()) << call.member().toStdString();
        }
        QDBusConnection::disconnectFromBus(name);
    }
    // The trusted client's very bytes, run from another place.
    TempTree elsewhere;
    // The same bytes at another path are still refused, so the file's contents alone do not admit
    // a caller.
    const fs::path copy = elsewhere.path("HelperTestClient");
    fs::copy_file(clientExecutable(), copy);
    EXPECT_EQ(client({"action", "freeMemory"}, copy),
              QStringLiteral("error\torg.freedesktop.DBus.Error.AccessDenied"));
    EXPECT_EQ(client({"remove", "a", QString::fromStdString(daemon)}, copy),
              QStringLiteral("error\torg.freedesktop.DBus.Error.AccessDenied"));

    // Nothing ran: no logged call, the unit file still in place, and the control file still empty.
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fs::exists(onDisk(daemon)));
    EXPECT_EQ(contents(dropCaches()), QByteArray());
    // Positive control: the trusted client is served by the same helper.
    EXPECT_EQ(client({"version"}), QStringLiteral("version\t1.0"));
}

TEST_F(HelperRemoval, OneRejectedPathRefusesTheWholeRequest)
{
    // A request is all or nothing: one refused path refuses it whole, the allowed paths in it
    // included, and the reply counts only the refused paths.
    const std::string unit = "/etc/systemd/system/a.service";
    put(onDisk(unit));
    put(fixture() / "tmp/b.service");

    EXPECT_EQ(
        client({"remove", "", QString::fromStdString(unit), "/tmp/b.service"}),
        reply(false, "Refused \u2014 1 path(s) outside the allowed system locations", "refused-outside"));
    // The path with .. and the folder with a trailing slash are counted as outside, making 2; the
    // plain unit path beside them is not counted.
    EXPECT_EQ(
        client({"remove", "", "/etc/systemd/system/../system/a.service", "/etc/xdg/autostart/",
                QString::fromStdString(unit)}),
        reply(false, "Refused \u2014 2 path(s) outside the allowed system locations", "refused-outside"));
    // A control byte in a name falls under the name rule, which has its own code, apart from the
    // location rule.
    EXPECT_EQ(client({"remove", "", QString::fromStdString(unit), "/etc/systemd/system/a\x01.service"}),
              reply(false, "Refused \u2014 1 path(s) with a name Quillmere will not act on", "refused-name"));
    // The other platform's launch folders are no places here.
    put(onDisk("/Library/LaunchDaemons/a.plist"));
    EXPECT_EQ(
        client({"remove", "", QString::fromStdString(unit), "/Library/LaunchDaemons/a.plist"}),
        reply(false, "Refused \u2014 1 path(s) outside the allowed system locations", "refused-outside"));
    // A name that would read as another once shown: never acted on, never echoed.
    put(onDisk("/etc/xdg/autostart/a\u202egpj.desktop"));
    // Each of the six names holds a bidirectional mark or a separator: a right-to-left override,
    // an isolate, a line separator, left-to-right and right-to-left marks, and the Arabic letter
    // mark; all six are counted.
    EXPECT_EQ(client({"remove", "", QString::fromStdString(unit),
                      QStringLiteral("/etc/xdg/autostart/a\u202egpj.desktop"),
                      QStringLiteral("/etc/xdg/autostart/b\u2066.desktop"),
                      QStringLiteral("/etc/xdg/autostart/c\u2028.desktop"),
                      QStringLiteral("/etc/xdg/autostart/d\u200e.desktop"),
                      QStringLiteral("/etc/xdg/autostart/e\u200f.desktop"),
                      QStringLiteral("/etc/xdg/autostart/f\u061c.desktop")}),
              reply(false, "Refused \u2014 6 path(s) with a name Quillmere will not act on", "refused-name"));
    // A path outside beside them: what is said of it is true of it.
    EXPECT_EQ(
        client({"remove", "", "/tmp/b.service", QStringLiteral("/etc/xdg/autostart/a\u202egpj.desktop")}),
        reply(false, "Refused \u2014 1 path(s) outside the allowed system locations", "refused-outside"));
    // After every refusal, each file the requests named is still in place and no fake ran.
    EXPECT_TRUE(fs::exists(onDisk("/etc/xdg/autostart/a\u202egpj.desktop")));
    EXPECT_TRUE(fs::exists(onDisk("/Library/LaunchDaemons/a.plist")));
    EXPECT_TRUE(fs::exists(onDisk(unit)));
    EXPECT_TRUE(fs::exists(fixture() / "tmp/b.service"));
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char('|')).toStdString();
}

TEST_F(HelperRemoval, CountsWhatIsGoneAfterwards)
{
    // An empty list is a failure with its own code, not a removal of zero items.
    EXPECT_EQ(client({"remove", ""}), reply(false, "Nothing to remove", "nothing-to-remove"));
    EXPECT_EQ(
        client({"remove", "", "/tmp/x"}),
        reply(false, "Refused \u2014 1 path(s) outside the allowed system locations", "refused-outside"));
    // Already gone: counted as removed.
    EXPECT_EQ(client({"remove", "", "/etc/systemd/system/missing.service"}),
              reply(true, "Removed 1 item", "removed"));

    // A unit file, and a folder named like one, whatever it holds.
    put(onDisk("/etc/systemd/system/tool.service"));
    // Both count as items, "Removed 2 items", and the allowed folder that held them stays.
    put(onDisk("/etc/systemd/system/bundle.service/sub/inner"));
    EXPECT_EQ(
        client({"remove", "", "/etc/systemd/system/tool.service", "/etc/systemd/system/bundle.service"}),
        reply(true, "Removed 2 items", "removed"));
    EXPECT_FALSE(fs::exists(onDisk("/etc/systemd/system/tool.service")));
    EXPECT_FALSE(fs::exists(onDisk("/etc/systemd/system/bundle.service")));
    EXPECT_TRUE(fs::is_directory(onDisk("/etc/systemd/system")));
}

TEST_F(HelperRemoval, ItemsThatMayStillRunAddTheNote)
{
    // A unit of every user's session or an autostart entry is not stopped by the helper; a system unit
    // that systemd does not report active, or an item already gone, needs no note.
    put(onDisk("/etc/systemd/user/agent.service"));
    put(onDisk("/etc/xdg/autostart/agent.desktop"));
    put(onDisk("/etc/systemd/system/idle.service"));
    EXPECT_EQ(client({"remove", "", "/etc/systemd/user/agent.service"}),
              reply(true, "Removed 1 item" + kStillRunning, "removed"));
    EXPECT_EQ(client({"remove", "", "/etc/xdg/autostart/agent.desktop"}),
              reply(true, "Removed 1 item" + kStillRunning, "removed"));
    EXPECT_EQ(client({"remove", "", "/etc/systemd/system/idle.service"}),
              reply(true, "Removed 1 item", "removed"));
    // Items already gone count as removed and need no note, even in the locations whose items
    // would get one.
    EXPECT_EQ(client({"remove", "", "/etc/systemd/user/gone.service", "/etc/xdg/autostart/gone.desktop"}),
              reply(true, "Removed 2 items", "removed"));
}

// Whatever the link in place of the allowed unit folder points to, the whole request is refused,
// the valid autostart path in it included.
TEST_F(HelperRemoval, ALinkInPlaceOfAnAllowedFolderIsRefused)
{
    const std::string unit = "/etc/systemd/system/a.service";
    const fs::path elsewhere = root() / "elsewhere";
    put(elsewhere / "a.service");

    struct Row
    {
        const char* what;
        fs::path target;
    };
    // The relative target resolves from root/etc/systemd to root/elsewhere, the same folder as the
    // first row; the third target does not exist and the fourth points to the link itself.
    const std::vector<Row> rows = {
        {"a folder elsewhere under the root", elsewhere},
        {"the same folder by a relative link", "../../elsewhere"},
        {"a folder that does not exist", root() / "nowhere"},
        {"a link to itself", "system"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // remove_all removes a link left by the previous row, not what it points to.
        fs::remove_all(onDisk("/etc/systemd/system"));
        fs::create_symlink(row.target, onDisk("/etc/systemd/system"));
        EXPECT_EQ(client({"remove", "", QString::fromStdString(unit), "/etc/xdg/autostart/b.desktop"}),
                  kOutside);
    }
    // The file the first two links lead to is never touched.
    EXPECT_TRUE(fs::exists(elsewhere / "a.service"));
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char('|')).toStdString();
}

// Links inside a removed folder, and a removed item that is itself a link, go as links, while
// their targets and what those hold stay.
TEST_F(HelperRemoval, LinksInsideARemovedItemAreRemovedNotFollowed)
{
    const fs::path kept = root() / "keep";
    put(kept / "inner/file", "keep me");
    put(kept / "target-file", "keep me too");
    put(onDisk("/etc/systemd/system/bundle.service/own-file"));
    fs::create_symlink(kept, onDisk("/etc/systemd/system/bundle.service/link-to-folder"));
    fs::create_directories(onDisk("/etc/systemd/system/bundle.service/sub"));
    fs::create_symlink(kept / "inner", onDisk("/etc/systemd/system/bundle.service/sub/deeper-link"));
    fs::create_symlink(kept / "target-file", onDisk("/etc/systemd/system/link.service"));

    EXPECT_EQ(
        client({"remove", "", "/etc/systemd/system/bundle.service", "/etc/systemd/system/link.service"}),
        reply(true, "Removed 2 items", "removed"));
    // symlink_status does not follow the link, so a dangling link left behind would still count as
    // existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(onDisk("/etc/systemd/system/bundle.service"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(onDisk("/etc/systemd/system/link.service"))));
    EXPECT_EQ(contents(kept / "inner/file"), QByteArray("keep me"));
    EXPECT_EQ(contents(kept / "target-file"), QByteArray("keep me too"));
}

TEST_F(HelperRemoval, ALinkSwappedInAfterTheChecksFailsClosed)
{
    const std::string unit = "/etc/systemd/system/com.example.agent.service";
    put(onDisk(unit));
    put(onDisk("/etc/xdg/autostart/agent.desktop"));
    // While systemd is asked about the unit (after every check), the unit folder becomes a link to its
    // moved self.
    const std::string units = onDisk("/etc/systemd/system").native();
    // The fake systemctl swaps the folder only on its first show call, since the .real check keeps
    // a second call from moving the link away; it exits 3 either way.
    writeTool("systemctl", "if [ \"$1\" = show ] && [ ! -e '" + units + ".real' ]; then\n  mv '" + units +
                               "' '" + units + ".real'\n  ln -s system.real '" + units + "'\nfi\nexit 3");

    // The unit's removal fails with the error shown, the autostart entry is removed anyway, and
    // the reply is a partial success carrying the note.
    EXPECT_EQ(client({"remove", "", QString::fromStdString(unit), "/etc/xdg/autostart/agent.desktop"}),
              reply(false,
                    "Removed 1, failed 1: com.example.agent.service: Too many levels of symbolic "
                    "links" +
                        kStillRunning,
                    "removed-in-part"));
    // The unit file survives in the moved folder: nothing was removed through the link.
    EXPECT_TRUE(fs::exists(root() / "etc/systemd/system.real/com.example.agent.service"));
    EXPECT_FALSE(fs::exists(onDisk("/etc/xdg/autostart/agent.desktop")));
}

TEST_F(HelperRemoval, OversizedAndMalformedRequestsDoNotStopTheNextGoodOne)
{
    const QString missing = QStringLiteral("/etc/systemd/system/missing.service");
    // 1000 paths is the most one request may carry; 1001 is refused as too many.
    EXPECT_EQ(client({"remove-many", "", "1001", missing}),
              reply(false, "Refused \u2014 too many paths in one request", "too-many-paths"));
    EXPECT_EQ(client({"remove-many", "", "1000", missing}), reply(true, "Removed 1000 items", "removed"));
    // The 4097 and 2000000 cases are refused as outside, while 275 removes one item.
    EXPECT_EQ(
        client({"remove-long", "", "4097"}),
        reply(false, "Refused \u2014 1 path(s) outside the allowed system locations", "refused-outside"));
    // The longest name a folder entry may have (255 bytes) is still only a name.
    EXPECT_EQ(client({"remove-long", "", "275"}), reply(true, "Removed 1 item", "removed"));
    EXPECT_EQ(
        client({"remove-long", "", "2000000"}),
        reply(false, "Refused \u2014 1 path(s) outside the allowed system locations", "refused-outside"));
    // The label names no job here, whatever it holds; the removal itself goes on.
    EXPECT_EQ(client({"remove", QString(100'000, QLatin1Char('a')), missing}),
              reply(true, "Removed 1 item", "removed"));

    const QString invalidArgs = QStringLiteral("error\torg.freedesktop.DBus.Error.InvalidArgs");
    // Wrong argument types give InvalidArgs and an unknown method gives UnknownMethod; none of
    // these runs a tool.
    EXPECT_EQ(client({"raw", "performAction", "int"}), invalidArgs);
    EXPECT_EQ(client({"raw", "performAction", "none"}), invalidArgs);
    EXPECT_EQ(client({"raw", "version", "string"}), invalidArgs);
    EXPECT_EQ(client({"raw", "removeSystemThreat", "string"}), invalidArgs);
    EXPECT_EQ(client({"raw", "purge", "none"}),
              QStringLiteral("error\torg.freedesktop.DBus.Error.UnknownMethod"));
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char('|')).toStdString();

    // The helper still answers and acts after all of the requests above.
    EXPECT_EQ(client({"version"}), QStringLiteral("version\t1.0"));
    EXPECT_EQ(client({"action", "freeMemory"}), reply(true, "Page cache dropped", "page-cache-dropped"));
}

} // namespace
} // namespace qm::test
