// Who the helper's test build serves: the installed (trusted) client only when polkit authorises its bus
// name, never another user running that very client, whatever polkit answers or fails to answer; and
// admission never holds up the helper: huge calls from another user, a polkit that does not answer and
// a stalled bus are all met while other callers are still served, and a stalled bus stops the watchdog.
#include "FakeTools.h"
#include "HelperBusTest.h"
#include "HelperReplyPrinting.h"
#include "UnitCapabilities.h"
#include "helper/HelperService.h"
#include "protocol/HelperProtocol.h"
#include "support/PrivilegeDrop.h"
#include "support/TempTree.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace qm::test {
namespace {

using Answer = FakePolkitAuthority::Answer;

const QString kAccessDenied = QStringLiteral("error\torg.freedesktop.DBus.Error.AccessDenied");
const QString kVersion = QStringLiteral("version\t1.0");
const QString kApprovalNotGiven = QStringLiteral("reply\t0\tNot removed \u2014 an administrator's approval "
                                                 "is needed and was not given\tapproval-not-given");
const QString kApprovalDismissed =
    QStringLiteral("reply\t0\tNot removed \u2014 administrator approval was cancelled\tapproval-dismissed");
const QString kOtherUser = QString::number(TempTree::kOtherUid);
const std::string kDaemon = "/etc/systemd/system/root-owned.service";

void put(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "x";
}

// What LD_PRELOAD holds to preload `library` into the client: in a build with AddressSanitizer, the
// sanitizer's runtime first (a sanitized program refuses to start with any other library before it),
// so that the client runs and the helper meets the preloaded library itself.
QString preloading(const fs::path& library)
{
#ifdef QM_TEST_SANITIZER_RUNTIME
    return QStringLiteral(QM_TEST_SANITIZER_RUNTIME ":") + QString::fromStdString(library.native());
#else
    return QString::fromStdString(library.native());
#endif
}

// Runs `process` (made ready to start) as the client `client` with `environment` and `call`, and answers
// the line it printed.
QString printedBy(QProcess& process, const QProcessEnvironment& environment, const fs::path& client,
                  const QStringList& call)
{
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QString::fromStdString(client.native()), call);
    if (!process.waitForFinished(120'000))
        return QStringLiteral("client did not finish");
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

using HelperAdmission = HelperBusTest;

TEST_F(HelperAdmission, PolkitDecidesEveryCallOfTheInstalledClient)
{
    put(onDisk(kDaemon));
    // A removal polkit answered is told why it was not done (the prompt it may show decides); one that
    // polkit could not vouch for is refused like any call.
    struct Row
    {
        const char* what;
        std::optional<Answer> answer; // nothing: polkit is not running
        QString removal;
    };
    const std::vector<Row> rows = {{"refused", Answer::no, kApprovalNotGiven},
                                   {"a password would be needed", Answer::challenge, kApprovalNotGiven},
                                   {"polkit fails", Answer::error, kAccessDenied},
                                   {"polkit is not running", std::nullopt, kAccessDenied}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.answer) {
            polkit().setRules({{QString(), -1, *row.answer}});
            ASSERT_TRUE(polkit().start());
        } else {
            polkit().stop();
        }
        EXPECT_EQ(client({"version"}), kAccessDenied);
        EXPECT_EQ(client({"action", "runMaintenance"}), kAccessDenied);
        EXPECT_EQ(client({"remove", "", QString::fromStdString(kDaemon)}), row.removal);
    }
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fs::exists(onDisk(kDaemon)));

    // Authorised, the same calls are served, each asked under its own action, for the caller's bus name;
    // only the removal lets polkit prompt (flag 1), naming what it removes.
    polkit().setRules(activeUserRules());
    ASSERT_TRUE(polkit().start());
    polkit().clearCalls();
    EXPECT_EQ(client({"version"}), kVersion);
    EXPECT_EQ(client({"action", "freeMemory"}),
              QStringLiteral("reply\t1\tPage cache dropped\tpage-cache-dropped"));
    EXPECT_EQ(client({"remove", "", QString::fromStdString(kDaemon)}),
              QStringLiteral("reply\t1\tRemoved 1 item\tremoved"));
    EXPECT_EQ(polkit().calls(),
              (QStringList{"com.vellora.helper.maintenance system-bus-name uid=0 flags=0",
                           "com.vellora.helper.maintenance system-bus-name uid=0 flags=0",
                           "com.vellora.helper.remove-threat system-bus-name uid=0 flags=1 path=" +
                               QString::fromStdString(kDaemon)}));
}

// A removal asks for an administrator every time, through the desktop's agent, and answers each
// outcome of the prompt with its code: only an approval removes anything.
TEST_F(HelperAdmission, ARemovalIsDoneOnlyWhenAnAdministratorApprovesItEveryTime)
{
    struct Row
    {
        const char* what;
        FakePolkitAuthority::Rule rule;
        QString answer;
        bool removed;
    };
    const QString action = QStringLiteral("com.vellora.helper.remove-threat");
    const std::vector<Row> rows = {
        {"an agent that approves",
         {action, 0, Answer::approveAfter, 300},
         "reply\t1\tRemoved 1 item\tremoved",
         true},
        {"a prompt the user dismissed", {action, 0, Answer::dismissed}, kApprovalDismissed, false},
        {"a failed authentication", {action, 0, Answer::no}, kApprovalNotGiven, false},
        {"no agent at all", {action, 0, Answer::challenge}, kApprovalNotGiven, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        put(onDisk(kDaemon));
        polkit().setRules({row.rule, {QString(), 0, Answer::yes}});
        polkit().clearCalls();
        EXPECT_EQ(client({"remove", "", QString::fromStdString(kDaemon)}), row.answer);
        EXPECT_EQ(fs::exists(onDisk(kDaemon)), !row.removed);
        EXPECT_EQ(polkit().calls(), QStringList{action + " system-bus-name uid=0 flags=1 path=" +
                                                QString::fromStdString(kDaemon)});
    }
    // An approval is not kept: the next removal asks again.
    put(onDisk(kDaemon));
    polkit().setRules(activeUserRules());
    polkit().clearCalls();
    EXPECT_EQ(client({"remove", "", QString::fromStdString(kDaemon)}), "reply\t1\tRemoved 1 item\tremoved");
    put(onDisk(kDaemon));
    EXPECT_EQ(client({"remove", "", QString::fromStdString(kDaemon)}), "reply\t1\tRemoved 1 item\tremoved");
    EXPECT_EQ(polkit().calls().count(
                  action + " system-bus-name uid=0 flags=1 path=" + QString::fromStdString(kDaemon)),
              2);
}

// A caller that leaves while its prompt waits takes the prompt with it: polkit's question is cancelled
// by its cancellation id, and nothing is removed.
TEST_F(HelperAdmission, APromptIsCancelledWhenItsCallerLeaves)
{
    put(onDisk(kDaemon));
    polkit().setRules(
        {{QStringLiteral("com.vellora.helper.remove-threat"), 0, Answer::hold}, {QString(), 0, Answer::yes}});
    const std::unique_ptr<QProcess> waiting = startClient({"remove", "", QString::fromStdString(kDaemon)});
    const auto asked = [&](const QString& start) {
        for (int waited = 0; waited < 60'000; waited += 20) {
            for (const QString& line : polkit().calls()) {
                if (line.startsWith(start))
                    return true;
            }
            QThread::msleep(20);
        }
        return false;
    };
    ASSERT_TRUE(asked(QStringLiteral("com.vellora.helper.remove-threat"))) << "the helper never asked polkit";
    waiting->kill();
    waiting->waitForFinished();
    EXPECT_TRUE(asked(QStringLiteral("cancel qm-helper-removal-")))
        << polkit().calls().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fs::exists(onDisk(kDaemon)));
    // The helper still serves the next caller.
    EXPECT_EQ(client({"version"}), kVersion);
}

// The installed program with a library a user could have written preloaded, or with a tracer attached,
// runs code the helper cannot vouch for: both are refused for every action and removal, before polkit is
// asked, and the refusal is the caller's access-denied error.
TEST_F(HelperAdmission, AnInjectedOrTracedClientIsRefusedBeforePolkitIsAsked)
{
    put(onDisk(kDaemon));
    const QStringList maintenance{"action", "runMaintenance"};
    const QStringList removal{"remove", "", QString::fromStdString(kDaemon)};
    TempTree libraries;
    const fs::path othersLibrary = libraries.path("home/libhook.so");
    fs::create_directories(othersLibrary.parent_path());
    fs::copy_file("/usr/lib/x86_64-linux-gnu/libm.so.6", othersLibrary);
    libraries.chown(othersLibrary);
    libraries.chmod(othersLibrary, 0755);
    const fs::path writableLibrary = libraries.path("lib/libhook.so");
    fs::create_directories(writableLibrary.parent_path());
    fs::copy_file("/usr/lib/x86_64-linux-gnu/libm.so.6", writableLibrary);
    libraries.chmod(writableLibrary, 0757);
    for (const fs::path& library : {othersLibrary, writableLibrary}) {
        SCOPED_TRACE(library.native());
        for (const QStringList& call : {maintenance, removal}) {
            QProcess process;
            endsWithTheTest(process);
            QProcessEnvironment environment = clientEnvironment();
            environment.insert(QStringLiteral("LD_PRELOAD"), preloading(library));
            EXPECT_EQ(printedBy(process, environment, clientExecutable(), call), kAccessDenied)
                << call.join(' ').toStdString();
        }
    }
    for (const QStringList& call : {maintenance, removal}) {
        const std::unique_ptr<QProcess> traced = startClient(QStringList{"--wait-traced"} + call);
        ASSERT_TRUE(traced->waitForStarted());
        ASSERT_EQ(::ptrace(PTRACE_SEIZE, pid_t(traced->processId()), nullptr, nullptr), 0)
            << std::strerror(errno);
        ASSERT_TRUE(traced->waitForFinished(120'000));
        EXPECT_EQ(QString::fromUtf8(traced->readAllStandardOutput()).trimmed(), kAccessDenied)
            << call.join(' ').toStdString();
    }
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fs::exists(onDisk(kDaemon)));
    EXPECT_TRUE(polkit().calls().isEmpty()) << polkit().calls().join(QLatin1Char('|')).toStdString();
    // Positive control: the same client alone is served.
    EXPECT_EQ(client(maintenance),
              QStringLiteral("reply\t1\tMaintenance scripts ran\tmaintenance-scripts-ran"));
#ifdef QM_TEST_SANITIZER_RUNTIME
    // And so is it with only the sanitizer's runtime preloaded: the refusals above were the hook's.
    QProcess runtimeOnly;
    QProcessEnvironment environment = clientEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QM_TEST_SANITIZER_RUNTIME));
    runtimeOnly.setProcessEnvironment(environment);
    runtimeOnly.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    runtimeOnly.start(QString::fromStdString(clientExecutable().native()), maintenance);
    ASSERT_TRUE(runtimeOnly.waitForFinished(120'000));
    EXPECT_EQ(QString::fromUtf8(runtimeOnly.readAllStandardOutput()).trimmed(),
              QStringLiteral("reply\t1\tMaintenance scripts ran\tmaintenance-scripts-ran"));
#endif
}

// The helper as its unit starts it, with the unit's capabilities alone.
class HelperUnderUnitCapabilities : public HelperBusTest
{
public:
    HelperUnderUnitCapabilities() { m_helperUnderUnitCapabilities = true; }
};

// The installed client that preloads a library from a memfd (LD_PRELOAD=/proc/self/fd/N) runs code
// nobody vouches for, as with a user's file: the helper, with only its unit's capabilities, refuses its
// actions and removals before polkit is asked. The same client alone, and running Qt's JIT, is served.
TEST_F(HelperUnderUnitCapabilities, AClientWithALibraryPreloadedFromAMemfdIsRefusedBeforePolkitIsAsked)
{
    put(onDisk(kDaemon));
    const QStringList maintenance{"action", "runMaintenance"};
    const QStringList removal{"remove", "", QString::fromStdString(kDaemon)};
    const QString served = QStringLiteral("reply\t1\tMaintenance scripts ran\tmaintenance-scripts-ran");
    QFile libm(QStringLiteral("/usr/lib/x86_64-linux-gnu/libm.so.6"));
    ASSERT_TRUE(libm.open(QIODevice::ReadOnly));
    const QByteArray library = libm.readAll();
    for (const QStringList& call : {maintenance, removal}) {
        QProcess process;
        holdInMemory(process, library, [group = processGroup()] { ::setpgid(0, group); });
        QProcessEnvironment environment = clientEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), preloading(memoryPreloadPath().toStdString()));
        EXPECT_EQ(printedBy(process, environment, clientExecutable(), call), kAccessDenied)
            << call.join(' ').toStdString();
    }
    EXPECT_TRUE(polkit().calls().isEmpty()) << polkit().calls().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fs::exists(onDisk(kDaemon)));

    // The helper ran with the unit's capabilities alone.
    QFile status(QStringLiteral("/proc/%1/status").arg(helperPid()));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    const QByteArray text = status.readAll();
    const qsizetype effective = text.indexOf("CapEff:");
    ASSERT_GE(effective, 0);
    EXPECT_EQ(text.mid(effective + 7, text.indexOf('\n', effective) - effective - 7)
                  .trimmed()
                  .toULongLong(nullptr, 16),
              unitCapabilityMask());

    // Positive controls: the same client alone, and with Qt's JIT running in it.
    EXPECT_EQ(client(maintenance), served);
    const std::unique_ptr<QProcess> jit = startClient(QStringList{"--qml"} + maintenance);
    QByteArray ready;
    while (!ready.endsWith('\n') && jit->waitForReadyRead(120'000))
        ready += jit->readLine();
    ASSERT_TRUE(ready.startsWith("qml\t")) << ready.toStdString();
    jit->write("\n");
    jit->closeWriteChannel();
    ASSERT_TRUE(jit->waitForFinished(300'000));
    EXPECT_EQ(QString::fromUtf8(jit->readAllStandardOutput()).trimmed(), served);
}

TEST_F(HelperAdmission, AnotherUserRunningTheInstalledClientIsRefused)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    // What a process of another user passes the executable check with: the installed client itself (or
    // a process that connected and then exec'd it). Only polkit tells it from the desktop user: actions
    // are refused, and a removal would need an administrator's approval, which polkit could not ask for
    // here (its answer for a user with no agent).
    put(onDisk(kDaemon));
    const QStringList asOther{"--uid", kOtherUser};
    EXPECT_EQ(client(asOther + QStringList{"action", "runMaintenance"}), kAccessDenied);
    EXPECT_EQ(client(asOther + QStringList{"action", "freeMemory"}), kAccessDenied);
    EXPECT_EQ(client(asOther + QStringList{"remove", "", QString::fromStdString(kDaemon)}),
              kApprovalNotGiven);
    EXPECT_EQ(client(asOther + QStringList{"version"}), kAccessDenied);
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fs::exists(onDisk(kDaemon)));
    EXPECT_TRUE(polkit().calls().contains(
        QStringLiteral("com.vellora.helper.maintenance system-bus-name uid=") + kOtherUser + " flags=0"));
    // Positive control: the desktop user's client is served by the same helper.
    EXPECT_EQ(client({"action", "runMaintenance"}),
              QStringLiteral("reply\t1\tMaintenance scripts ran\tmaintenance-scripts-ran"));
}

TEST_F(HelperAdmission, APolkitThatDoesNotAnswerHoldsUpOnlyTheCallsItWasAskedAbout)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    polkit().setRules({{QString(), 0, Answer::yes}, {QString(), -1, Answer::silent}});
    const std::unique_ptr<QProcess> waiting = startClient({"--uid", kOtherUser, "action", "freeMemory"});
    ASSERT_TRUE(waiting->waitForStarted());
    for (int waited = 0; polkit().calls().isEmpty() && waited < 60'000; waited += 20)
        QThread::msleep(20);
    ASSERT_FALSE(polkit().calls().isEmpty()) << "the helper never asked polkit";

    // Answered while the question about the other call is still out: they never waited for it.
    EXPECT_EQ(client({"--timeout-ms", "60000", "version"}), kVersion);
    EXPECT_EQ(client({"--timeout-ms", "60000", "action", "flushDNS"}),
              QStringLiteral("reply\t1\tDNS cache flushed\tdns-cache-flushed"));
    EXPECT_EQ(waiting->state(), QProcess::Running);

    // Unanswered, the question runs out and the caller is refused.
    ASSERT_TRUE(waiting->waitForFinished(120'000));
    EXPECT_EQ(QString::fromUtf8(waiting->readAllStandardOutput()).trimmed(), kAccessDenied);
    EXPECT_EQ(calls(), (QStringList{"resolvectl flush-caches", "nscd --invalidate=hosts"}));
}

// Floods of other local accounts while the desktop user calls: 64 connections in all, each with 120
// calls. The flooding program is either the installed client (polkit never answers the flooding
// accounts, so every call of theirs that reaches it is held for its 15 s question) or another program
// (refused as soon as the bus has said who runs it); a flood that keeps its calls in flight sends each
// call again as soon as it is answered. With huge calls, one more account sends 10 actions named by
// 30 MB each besides (or keeps 30 in flight). What the helper guarantees is asserted: none of the
// desktop user's calls is refused by the helper itself, and nothing of the flood runs. The bus delivers
// each connection's messages in order and may turn a call away by its own limits, so another account's
// huge calls can delay the user's calls past their time: how many were served, turned away by the bus or
// unanswered in time, and how long they took, is printed, not asserted, as it depends on how busy the
// machine is. The desktop user's calls share one deadline, well inside the test's own time limit.
enum class Flooder { installedClient, otherProgram };

struct Flood
{
    const char* what;
    int accounts;
    int connectionsEach;
    Flooder flooder = Flooder::installedClient;
    bool keepsCallsInFlight = false;
    bool hugeCalls = false;
    bool hugeCallsKeptInFlight = false;
};

void PrintTo(const Flood& flood, std::ostream* out)
{
    *out << flood.what;
}

class HelperFlood : public HelperBusTest, public ::testing::WithParamInterface<Flood>
{
};

constexpr int kCallsInFlightPerConnection = 120;
constexpr int kHugeCallsSent = 10;
constexpr int kHugeCallsInFlight = 30;
// The time all the desktop user's calls during a flood share (ctest gives a test 300 s).
constexpr qint64 kDesktopCallsBudgetMs = 120'000;
constexpr int kHugeCallLength = 30'000'000;
// The account that sends the huge calls: none of the flooding ones.
constexpr uid_t kHugeCallsUid = 9;

const auto floodName = [](const ::testing::TestParamInfo<Flood>& info) {
    return std::string(info.param.what);
};

INSTANTIATE_TEST_SUITE_P(
    Floods, HelperFlood,
    ::testing::Values(
        Flood{"OneAccountWith64Connections", 1, 64}, Flood{"FourAccountsWith16ConnectionsEach", 4, 16},
        Flood{"EightAccountsWith8ConnectionsEach", 8, 8},
        Flood{"OneAccountWith64ConnectionsAndHugeCalls", 1, 64, Flooder::installedClient, false, true},
        Flood{"FourAccountsWith16ConnectionsEachAndHugeCalls", 4, 16, Flooder::installedClient, false, true},
        Flood{"EightAccountsWith8ConnectionsEachAndHugeCalls", 8, 8, Flooder::installedClient, false, true}),
    floodName);

// Floods that send every answered call again at once keep the bus itself busy relaying them: each of
// these takes minutes on a busy machine, longer than a test may take, so they run only when asked for
// (--gtest_also_run_disabled_tests) to measure the desktop user's calls.
INSTANTIATE_TEST_SUITE_P(DISABLED_KeptInFlight, HelperFlood,
                         ::testing::Values(Flood{"OneAccountWith256ConnectionsOfTheInstalledClient", 1, 256,
                                                 Flooder::installedClient, true, false},
                                           Flood{"OneAccountWith64ConnectionsAndHugeCallsKeptInFlight", 1, 64,
                                                 Flooder::installedClient, false, true, true},
                                           Flood{
                                               "OneAccountWith64ConnectionsOfTheInstalledClientAndHugeCalls",
                                               1, 64, Flooder::installedClient, true, true, true},
                                           Flood{"OneAccountWith64ConnectionsOfAnotherProgram", 1, 64,
                                                 Flooder::otherProgram, true, false},
                                           Flood{"OneAccountWith64ConnectionsOfAnotherProgramAndHugeCalls", 1,
                                                 64, Flooder::otherProgram, true, true, true},
                                           Flood{"FourAccountsWith16ConnectionsOfAnotherProgramAndHugeCalls",
                                                 4, 16, Flooder::otherProgram, true, true, true},
                                           Flood{"EightAccountsWith8ConnectionsOfAnotherProgramAndHugeCalls",
                                                 8, 8, Flooder::otherProgram, true, true, true}),
                         floodName);

// The lines in `path` that are answers ("reply" or "error").
int answersIn(const fs::path& path)
{
    int count = 0;
    QFile file(QString::fromStdString(path.native()));
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n'))
            count += line.startsWith("error\t") || line.startsWith("reply\t") ? 1 : 0;
    }
    return count;
}

TEST_P(HelperFlood, EveryCallOfTheDesktopUserIsServedAndNothingOfTheFloodRuns)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    const Flood& flood = GetParam();
    const int floodCalls = flood.connectionsEach * kCallsInFlightPerConnection;
    polkit().setRules({{QString(), 0, Answer::yes}, {QString(), -1, Answer::silent}});
    // The helper runs before the flood starts: while the bus is still starting it, the bus itself
    // turns away calls beyond its own bound.
    ASSERT_EQ(client({"version"}), kVersion);
    // Each flooding account's answers go to a file of their own, so no flood ever waits for this test
    // to read them.
    TempTree answers;
    // Another program: a copy of the client, which is not the executable the helper was built to trust.
    fs::path flooder = clientExecutable();
    if (flood.flooder == Flooder::otherProgram) {
        flooder = answers.path("other-program");
        fs::copy_file(clientExecutable(), flooder);
        answers.chmod(flooder, 0755);
    }
    std::vector<std::unique_ptr<QProcess>> floods;
    const auto startFlood = [&](uid_t uid, const fs::path& program, const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        endsWithTheTest(*process);
        process->setProcessEnvironment(clientEnvironment());
        process->setStandardOutputFile(QString::fromStdString(answers.path(std::to_string(uid)).native()));
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(QString::fromStdString(program.native()),
                       QStringList{"--uid", QString::number(uid), "--timeout-ms", "600000"} + arguments);
        const bool started = process->waitForStarted();
        floods.push_back(std::move(process));
        return started;
    };
    QStringList floodUids;
    for (int account = 0; account < flood.accounts; ++account) {
        // The bus authenticates only users the system knows: nobody, then Debian's base accounts
        // daemon, bin, sys, ...
        const uid_t uid = account == 0 ? TempTree::kOtherUid : static_cast<uid_t>(account);
        if (::getpwuid(uid) == nullptr)
            GTEST_SKIP() << "no local account with uid " << uid;
        floodUids << QString::number(uid);
        const QString connections = QString::number(flood.connectionsEach);
        ASSERT_TRUE(
            startFlood(uid, flooder,
                       flood.keepsCallsInFlight
                           ? QStringList{"keep-flooding", connections,
                                         QString::number(kCallsInFlightPerConnection), "freeMemory"}
                           : QStringList{"flood", QString::number(floodCalls), connections, "freeMemory"}));
    }
    if (flood.hugeCalls) {
        if (::getpwuid(kHugeCallsUid) == nullptr)
            GTEST_SKIP() << "no local account with uid " << kHugeCallsUid;
        ASSERT_TRUE(
            startFlood(kHugeCallsUid, clientExecutable(),
                       flood.hugeCallsKeptInFlight
                           ? QStringList{"keep-big-flooding", "1", QString::number(kHugeCallsInFlight),
                                         QString::number(kHugeCallLength)}
                           : QStringList{"big-flood", QString::number(kHugeCallsSent),
                                         QString::number(kHugeCallLength)}));
    }

    // The flood is in place once the helper answered the first round of it (turning away all that
    // admission cannot hold, refusing another program's calls) and, for calls of the installed client it
    // holds, polkit has been asked about every flooding account; the huge calls once the helper turned
    // the first of them away.
    const int floodAnsweredAtLeast = flood.flooder == Flooder::otherProgram
                                         ? flood.accounts * floodCalls
                                         : flood.accounts * floodCalls - HelperService::kMaxAdmitting;
    const auto answeredTo = [&](const QString& uid) { return answersIn(answers.path(uid.toStdString())); };
    const auto answered = [&] {
        int count = 0;
        for (const QString& uid : floodUids)
            count += answeredTo(uid);
        return count;
    };
    const auto eachAnswered = [&] {
        std::string text;
        for (const QString& uid : floodUids)
            text += " uid " + uid.toStdString() + ": " + std::to_string(answeredTo(uid));
        if (flood.hugeCalls)
            text += " huge calls: " + std::to_string(answeredTo(QString::number(kHugeCallsUid)));
        return text;
    };
    const auto everyAccountAsked = [&] {
        if (flood.flooder == Flooder::otherProgram)
            return true;
        const QStringList asked = polkit().calls();
        return std::all_of(floodUids.begin(), floodUids.end(), [&](const QString& uid) {
            return asked.contains(QStringLiteral("com.vellora.helper.maintenance system-bus-name uid=") +
                                  uid + QStringLiteral(" flags=0"));
        });
    };
    const auto hugeCallsArrived = [&] {
        return !flood.hugeCalls || answeredTo(QString::number(kHugeCallsUid)) > 0;
    };
    QElapsedTimer patience;
    patience.start();
    while (patience.elapsed() < 60'000 &&
           (answered() < floodAnsweredAtLeast || !everyAccountAsked() || !hugeCallsArrived()))
        QThread::msleep(20);
    ASSERT_GE(answered(), floodAnsweredAtLeast) << "the flood never reached the helper;" << eachAnswered();
    ASSERT_TRUE(everyAccountAsked()) << "polkit was not asked about every account;" << eachAnswered();
    ASSERT_TRUE(hugeCallsArrived()) << "the huge calls never reached the helper;" << eachAnswered();

    // A flood kept in flight holds each call for up to a minute in the bus's queue: ten tell as much.
    const int kCalls = flood.keepsCallsInFlight ? 10 : 100;
    std::vector<qint64> times;
    int served = 0;
    int flushesSent = 0;
    int flushesServed = 0;
    int refusedByHelper = 0;
    int turnedAwayByBus = 0;
    int unansweredInTime = 0;
    QElapsedTimer desktop;
    desktop.start();
    int sent = 0;
    for (; sent < kCalls; ++sent) {
        const qint64 left = kDesktopCallsBudgetMs - desktop.elapsed();
        if (left < 1'000)
            break;
        const QString timeout = QString::number(std::min<qint64>(60'000, left));
        const bool action = sent % 5 == 4;
        flushesSent += action ? 1 : 0;
        QElapsedTimer timer;
        timer.start();
        const QString answer = action
                                   ? client({"--timeout-ms", timeout, "--error-origin", "action", "flushDNS"})
                                   : client({"--timeout-ms", timeout, "--error-origin", "version"});
        times.push_back(timer.elapsed());
        const QString expected =
            action ? QStringLiteral("reply\t1\tDNS cache flushed\tdns-cache-flushed") : kVersion;
        if (answer == expected) {
            ++served;
            flushesServed += action ? 1 : 0;
        } else if (answer.startsWith(QStringLiteral("error\t")) && answer.endsWith(QStringLiteral("\tbus"))) {
            ++turnedAwayByBus;
        } else if (answer.startsWith(QStringLiteral("error\t")) &&
                   answer.endsWith(QStringLiteral("\tlocal"))) {
            ++unansweredInTime;
        } else if (++refusedByHelper <= 5) {
            // The helper's own answer that is not the call's: its admission refused it.
            ADD_FAILURE() << "call " << sent << " answered " << answer.toStdString();
        }
    }
    const qint64 desktopMs = desktop.elapsed();
    std::sort(times.begin(), times.end());
    double load[3] = {};
    ::getloadavg(load, 3);
    const auto overTwoSeconds =
        std::count_if(times.begin(), times.end(), [](qint64 ms) { return ms > 2'000; });
    std::printf("%s: %d calls of the desktop user sent in %lld ms (%d not sent within the %lld ms they "
                "share): %d served, %d refused by the helper, %d turned away by the bus, %d unanswered in "
                "time; median %lld ms, slowest %lld ms, %d over 2 s (load average %.2f %.2f %.2f);%s\n",
                flood.what, sent, static_cast<long long>(desktopMs), kCalls - sent,
                static_cast<long long>(kDesktopCallsBudgetMs), served, refusedByHelper, turnedAwayByBus,
                unansweredInTime, static_cast<long long>(times.empty() ? 0 : times[times.size() / 2]),
                static_cast<long long>(times.empty() ? 0 : times.back()), int(overTwoSeconds), load[0],
                load[1], load[2], eachAnswered().c_str());
    EXPECT_EQ(refusedByHelper, 0);
    // Only the desktop user's own actions ran: each served one, and at most each one sent (a call that
    // ran out of time on its way may still have run).
    const QStringList ran = calls();
    EXPECT_EQ(ran.count(QStringLiteral("resolvectl flush-caches")) +
                  ran.count(QStringLiteral("nscd --invalidate=hosts")),
              ran.size())
        << ran.join(QLatin1Char('|')).toStdString();
    EXPECT_GE(ran.count(QStringLiteral("resolvectl flush-caches")), flushesServed);
    EXPECT_LE(ran.count(QStringLiteral("resolvectl flush-caches")), flushesSent);
    for (const std::unique_ptr<QProcess>& process : floods) {
        process->kill();
        process->waitForFinished();
    }
    // Once the flood is gone, the desktop user's calls are served again; they share a minute.
    std::vector<qint64> after;
    QElapsedTimer afterwards;
    afterwards.start();
    for (int i = 0; i < 10; ++i) {
        const qint64 left = 60'000 - afterwards.elapsed();
        ASSERT_GT(left, 0) << "the calls after the flood did not end within a minute";
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(client({"--timeout-ms", QString::number(left), "version"}), kVersion);
        after.push_back(timer.elapsed());
    }
    std::sort(after.begin(), after.end());
    ::getloadavg(load, 3);
    std::printf("%s: after the flood, 10 calls of the desktop user took %lld-%lld ms (load average %.2f)\n",
                flood.what, static_cast<long long>(after.front()), static_cast<long long>(after.back()),
                load[0]);
}

TEST_F(HelperAdmission, CallsBeyondTheProtocolsBoundsAreTurnedAwayBeforeAnyoneIsAsked)
{
    const QString invalidArgs = QStringLiteral("error\torg.freedesktop.DBus.Error.InvalidArgs");
    const QString missing = QStringLiteral("/etc/systemd/system/missing.service");
    const QString tooMany =
        QStringLiteral("reply\t0\tRefused \u2014 too many paths in one request\ttoo-many-paths");
    const QString outside = QStringLiteral(
        "reply\t0\tRefused \u2014 1 path(s) outside the allowed system locations\trefused-outside");
    struct Row
    {
        QStringList call;
        QString expected;
        // Whether polkit was asked: a call within the bounds goes on to admission, though a removal
        // that the helper's rules refuse is answered without asking polkit (the replies say it got
        // that far).
        bool asked;
    };
    const std::vector<Row> rows = {
        {{"action", QString(HelperProtocol::kMaxActionNameLength, QLatin1Char('a'))},
         QStringLiteral("reply\t0\tUnknown action\tunknown-action"),
         true},
        {{"action", QString(HelperProtocol::kMaxActionNameLength + 1, QLatin1Char('a'))}, invalidArgs, false},
        {{"remove-many", "", QString::number(HelperProtocol::kMaxRemovalPathCount), missing}, tooMany, false},
        {{"remove-many", "", QString::number(HelperProtocol::kMaxRemovalPathCount + 1), missing},
         invalidArgs,
         false},
        {{"remove-long", "", QString::number(HelperProtocol::kMaxRemovalTextLength)}, outside, false},
        {{"remove-long", "", QString::number(HelperProtocol::kMaxRemovalTextLength + 1)}, invalidArgs, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call.mid(0, 1).join(QLatin1Char(' ')).toStdString() + " " +
                     row.call.mid(2).join(QLatin1Char(' ')).left(40).toStdString());
        polkit().clearCalls();
        EXPECT_EQ(client(row.call), row.expected);
        EXPECT_EQ(polkit().calls().size(), row.asked ? 1 : 0);
    }
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char('|')).toStdString();
}

// Waits up to a minute until `name` has an owner on the test bus.
bool waitForOwner(const QString& address, const QString& name, QProcess& owner)
{
    const QString connection = QStringLiteral("qm-helper-test-owner");
    bool owned = false;
    for (int waited = 0; !owned && waited < 60'000 && owner.state() != QProcess::NotRunning; waited += 50) {
        {
            QDBusConnection bus = QDBusConnection::connectToBus(address, connection);
            owned = bus.isConnected() && bus.interface()->isServiceRegistered(name).value();
        }
        QDBusConnection::disconnectFromBus(connection);
        if (!owned)
            QThread::msleep(50);
    }
    return owned;
}

TEST_F(HelperAdmission, TheRealPolkitServesTheAdministratorAndRefusesAnotherUser)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    const QString polkitd = QStringLiteral("/usr/lib/polkit-1/polkitd");
    if (!QFile::exists(polkitd) || !QFile::exists(QStringLiteral("/usr/bin/unshare")))
        GTEST_SKIP() << "polkitd (Debian package polkitd) or unshare is not installed";
    polkit().stop();

    // polkitd reads actions only from /usr/share/polkit-1/actions: in a mount namespace of its own,
    // that folder holds just the helper's shipped file.
    TempTree actions;
    fs::copy_file(QM_TEST_HELPER_POLKIT_ACTIONS, actions.path("com.vellora.helper.policy"));
    actions.chmod(actions.path("com.vellora.helper.policy"), 0644);
    QProcess real;
    endsWithTheTest(real);
    real.setProcessEnvironment(clientEnvironment());
    real.setProcessChannelMode(QProcess::MergedChannels);
    real.start(QStringLiteral("/usr/bin/unshare"),
               {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                QStringLiteral("mount --bind \"$0\" /usr/share/polkit-1/actions && exec \"$1\" --no-debug"),
                QString::fromStdString(actions.root().native()), polkitd});
    if (!waitForOwner(busAddress(), QStringLiteral("org.freedesktop.PolicyKit1"), real)) {
        real.kill();
        real.waitForFinished();
        GTEST_SKIP() << "polkitd could not be started here: " << real.readAll().toStdString();
    }

    // polkit read the shipped actions as meant: maintenance the active user yes, anyone else an
    // administrator; a removal an administrator for everyone, every time.
    struct Defaults
    {
        const char* action;
        const char* active;
    };
    for (const auto& [action, active] :
         {Defaults{"com.vellora.helper.maintenance", "implicit active: yes"},
          Defaults{"com.vellora.helper.remove-threat", "implicit active: auth_admin"}}) {
        QProcess pkaction;
        endsWithTheTest(pkaction);
        pkaction.setProcessEnvironment(clientEnvironment());
        pkaction.start(
            QStringLiteral("pkaction"),
            {QStringLiteral("--action-id"), QString::fromLatin1(action), QStringLiteral("--verbose")});
        ASSERT_TRUE(pkaction.waitForFinished(60'000));
        QStringList lines;
        for (const QByteArray& line : pkaction.readAllStandardOutput().split('\n'))
            lines << QString::fromUtf8(line).simplified();
        for (const char* implicit : {"implicit any: auth_admin", "implicit inactive: auth_admin", active})
            EXPECT_TRUE(lines.contains(QLatin1String(implicit))) << action << ": " << implicit;
    }

    // No session here is active, but polkit authorises root for anything; another user would need a
    // password: for an action the helper never lets polkit ask for one, and a removal's prompt finds no
    // agent here, so no administrator approved it.
    put(onDisk(kDaemon));
    EXPECT_EQ(client({"version"}), kVersion);
    EXPECT_EQ(client({"--uid", kOtherUser, "action", "freeMemory"}), kAccessDenied);
    EXPECT_EQ(client({"--uid", kOtherUser, "remove", "", QString::fromStdString(kDaemon)}),
              kApprovalNotGiven);
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fs::exists(onDisk(kDaemon)));
    EXPECT_EQ(client({"remove", "", QString::fromStdString(kDaemon)}),
              QStringLiteral("reply\t1\tRemoved 1 item\tremoved"));

    real.kill();
    real.waitForFinished();
}

// A memory figure of `pid` from /proc/<pid>/status (`field` such as "VmHWM:"), in bytes; 0 when unknown.
qint64 memoryFigure(pid_t pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// The peak resident memory of `pid` (VmHWM), in bytes; 0 when unknown.
qint64 peakMemory(pid_t pid)
{
    return memoryFigure(pid, "VmHWM:");
}

// The resident memory of `pid` now (VmRSS), in bytes; 0 when unknown.
qint64 residentMemory(pid_t pid)
{
    return memoryFigure(pid, "VmRSS:");
}

// MemoryMax= of the generated unit, in bytes (suffix K, M or G); 0 when absent.
qint64 unitMemoryMax()
{
    QFile unit(QStringLiteral(QM_TEST_HELPER_UNIT));
    if (!unit.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : unit.readAll().split('\n')) {
        if (!line.startsWith("MemoryMax="))
            continue;
        QByteArray value = line.mid(10).trimmed();
        qint64 scale = 1;
        if (value.endsWith('K'))
            scale = 1024;
        else if (value.endsWith('M'))
            scale = 1024 * 1024;
        else if (value.endsWith('G'))
            scale = 1024 * 1024 * 1024;
        if (scale != 1)
            value.chop(1);
        return value.toLongLong() * scale;
    }
    return 0;
}

TEST_F(HelperAdmission, HugeCallsFromAnotherUserNeitherStopTheHelperNorOutgrowItsMemory)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    ASSERT_EQ(client({"version"}), kVersion);
    const pid_t helper = helperPid();
    ASSERT_GT(helper, 0);

    // Three actions named by 30 MB each, sent without waiting for an answer.
    const std::unique_ptr<QProcess> flood =
        startClient({"--uid", kOtherUser, "--timeout-ms", "120000", "big-flood", "3", "30000000"});
    ASSERT_TRUE(flood->waitForStarted());
    for (int waited = 0; !flood->canReadLine() && waited < 60'000; waited += 20)
        flood->waitForReadyRead(20);
    ASSERT_EQ(flood->readLine().trimmed(), QByteArray("sent"));
    // Give the bus a moment to pass the calls on, so the version call arrives behind them.
    QThread::msleep(200);

    // A helper stalled by the flood never answers within the call's minute.
    EXPECT_EQ(client({"--timeout-ms", "60000", "version"}), kVersion);

    ASSERT_TRUE(flood->waitForFinished(120'000));
    EXPECT_EQ(QString::fromUtf8(flood->readAllStandardOutput()).trimmed().split(QLatin1Char('\n')),
              QStringList(3, QStringLiteral("error\torg.freedesktop.DBus.Error.InvalidArgs")));
    EXPECT_TRUE(calls().isEmpty()) << calls().join(QLatin1Char('|')).toStdString();
    // Turned away before anyone was asked about them: polkit heard only of the two versions.
    EXPECT_EQ(polkit().calls().size(), 2) << polkit().calls().join(QLatin1Char('|')).toStdString();

    const qint64 peak = peakMemory(helper);
    const qint64 limit = unitMemoryMax();
    std::printf("helper's peak memory after the flood: %lld MiB (MemoryMax %lld MiB)\n", peak / (1024 * 1024),
                limit / (1024 * 1024));
    ASSERT_GT(limit, 0) << "the unit sets no MemoryMax";
    EXPECT_GT(peak, 0);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // AddressSanitizer's shadow memory and quarantine, and ThreadSanitizer's shadow memory and access
    // history, add to every allocation: the peak of such a build says nothing about the unit's limit.
#else
    EXPECT_LT(peak, limit);
#endif
}

// The helper never exits by itself, so whatever an admitted call leaves behind stays for as long as the
// machine runs. A polkit answer that is never let go costs about 0.8 KiB a call, 4 MiB over these
// 5,000; calls that leave nothing grow the helper by some 50 KiB (the allocator's own bookkeeping).
TEST_F(HelperAdmission, AdmittedCallsLeaveNothingBehind)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer build holds freed memory back (AddressSanitizer's quarantine), so the "
                    "helper's resident memory does not show what it keeps";
#endif
    constexpr int kCalls = 5'000;
    constexpr qint64 kBound = 1024 * 1024;
    // The first calls fill what stays for good in any case: the bus library's and the allocator's
    // pools, the connections admission asks its questions on.
    ASSERT_EQ(client({"versions", "1000"}), QStringLiteral("versions\t1000\t"));
    const pid_t helper = helperPid();
    ASSERT_GT(helper, 0);
    const qint64 before = residentMemory(helper);
    ASSERT_GT(before, 0);

    ASSERT_EQ(client({"versions", QString::number(kCalls)}), QStringLiteral("versions\t%1\t").arg(kCalls));
    ASSERT_EQ(helperPid(), helper) << "the helper was started again";
    const qint64 after = residentMemory(helper);
    std::printf("helper's resident memory: %lld KiB before, %lld KiB after %d admitted calls\n",
                before / 1024, after / 1024, kCalls);
    EXPECT_LT(after - before, kBound) << "grown by " << (after - before) / 1024 << " KiB";
}

// The helper's test build under a systemd-like watchdog: WATCHDOG_USEC asks for a ping a second, and
// NOTIFY_SOCKET is a datagram socket of this test that collects what the helper tells "systemd". The
// bus hides NOTIFY_SOCKET from what it activates, so the test starts the helper itself, as systemd does.
class HelperWatchdog : public HelperBusTest
{
protected:
    void SetUp() override
    {
        HelperBusTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::string socketPath = m_folder.path("notify").native();
        m_socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(m_socket, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        const timeval timeout{0, 20'000};
        ::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);

        QProcessEnvironment environment = clientEnvironment();
        environment.insert(QStringLiteral("NOTIFY_SOCKET"), QString::fromStdString(socketPath));
        environment.insert(QStringLiteral("WATCHDOG_USEC"), QStringLiteral("1000000"));
        m_helper.setProcessEnvironment(environment);
        endsWithTheTest(m_helper);
        m_helper.setProcessChannelMode(QProcess::ForwardedChannels);
        m_helper.start(QStringLiteral(QM_TEST_HELPER_BUILD), {});
        ASSERT_TRUE(m_helper.waitForStarted());
        for (int waited = 0; helperPid() != m_helper.processId() && waited < 60'000; waited += 20)
            QThread::msleep(20);
        ASSERT_EQ(helperPid(), m_helper.processId()) << "the helper never took its name";
    }
    void TearDown() override
    {
        if (busPid() > 0)
            ::kill(static_cast<pid_t>(busPid()), SIGCONT);
        HelperBusTest::TearDown();
        m_helper.kill();
        m_helper.waitForFinished();
        if (m_socket >= 0)
            ::close(m_socket);
    }

    // The notifications that arrive within `ms` milliseconds.
    QStringList notifications(int ms)
    {
        QStringList received;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < ms) {
            char buffer[256];
            const ssize_t n = ::recv(m_socket, buffer, sizeof buffer, 0);
            if (n > 0)
                received << QString::fromUtf8(buffer, n);
        }
        return received;
    }

private:
    TempTree m_folder;
    QProcess m_helper;
    int m_socket = -1;
};

TEST_F(HelperWatchdog, IsFedOnlyWhileTheBusAnswers)
{
    ASSERT_EQ(client({"version"}), kVersion);
    EXPECT_TRUE(notifications(3'000).contains(QStringLiteral("WATCHDOG=1")));

    // A stopped bus answers nothing: once the question already out has run out, the pings stop.
    ASSERT_EQ(::kill(static_cast<pid_t>(busPid()), SIGSTOP), 0);
    notifications(1'500);
    EXPECT_EQ(notifications(2'500), QStringList()) << "pinged while the bus stood still";
    ASSERT_EQ(::kill(static_cast<pid_t>(busPid()), SIGCONT), 0);
    EXPECT_TRUE(notifications(3'000).contains(QStringLiteral("WATCHDOG=1")));
}

} // namespace
} // namespace qm::test
