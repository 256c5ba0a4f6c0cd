// The helper client with a fake service manager, a fake prompt, a helper on a bus in memory and the
// manual clock: registration and re-registration after an update, the route of each request, deadlines,
// holds and late replies, the prompt's answers, and removals refused before anything is sent.
#include "core/helper/HelperClient.h"

#include "support/FakeAdminPrompt.h"
#include "support/FakeClock.h"
#include "support/FakeDaemonService.h"
#include "support/FakeHelperBus.h"
#include "support/FixtureHome.h"
#include "support/RecordingProcessRunner.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QFile>
#include <QSettings>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cerrno>

using namespace std::chrono_literals;

namespace qm::test {
namespace {

using Status = HelperClient::Status;
using ServiceStatus = DaemonService::Status;
using Answer = HelperClient::Answer;

// The answer `perform` gives at once when the same action is asked for again while an earlier
// request is still pending within its hold. No second bus call is made.
const QString kStillFinishing = QStringLiteral(
    "This action is still finishing from a moment ago \u2014 give it a bit longer before trying again.");
// The answer given when an action's reply deadline passes, and also when the bus gives up on a
// call with NoReply.
const QString kTakingLonger = QStringLiteral("This is taking longer than expected \u2014 it may still be "
                                             "finishing. Give it a moment, then check again.");
// The refusal a removal gets when the helper isn't installed, or is installed but known
// unreachable. Both cases are refused before anything reaches the bus.
const QString kInstallFirst =
    QStringLiteral("Install the privileged helper first to remove system-level items.");
// The refusal a removal gets when its label or any of its paths can't be sent. It is delivered at
// once, without a bus connection.
const QString kNothingValid = QStringLiteral("Nothing valid to remove.");
// A removal's answer when its deadline passes after approval, or when the bus gives up on it with
// NoReply.
const QString kRemovalSlow = QStringLiteral(
    "This is taking longer than expected \u2014 check the item in your file manager, then re-scan.");

// Used to fail registrations and unregistrations. Its description is appended to the install
// failure message, so the status message ends in "Not authorized".
const Error kDenied(ErrorDomain::Posix, EIO, QStringLiteral("Not authorized"));
// A registration failing with ECANCELED counts as a dismissed prompt. The client then re-reads the
// status instead of showing a failure.
const Error kDismissed(ErrorDomain::Posix, ECANCELED, QStringLiteral("Cancelled"));

// Collects the answers given to one or more requests. The handler shares the list, so an answer that
// arrives after the collecting object is gone lands in a list that is still alive.
struct Answers
{
    // Owned jointly by this object and by every handler made from it. The vector lives as long as
    // the longest of them.
    std::shared_ptr<std::vector<Answer>> shared = std::make_shared<std::vector<Answer>>();
    // A reference into the shared vector. A copied or returned Answers still reads the same
    // vector, which its copied pointer keeps alive. The reference member also makes Answers
    // non-assignable.
    std::vector<Answer>& list = *shared;
    HelperClient::AnswerHandler handler()
    {
        // Captures the shared pointer by value. Each answer is appended in the order the client
        // delivers it, even after this Answers is gone.
        return [keep = shared](const Answer& answer) { keep->push_back(answer); };
    }
};

// The members are declared so that the clock exists before `start` reads it and before the daemon
// fake is given its address. Tests that swap `bus`, `prompt` or `daemon` must call `makeClient`
// afterwards, because a client only sees the pointers it was built with.
class HelperClientTest : public ::testing::Test
{
protected:
    // Runs before any test stores a build, so every QSettings object below reads and writes the
    // fixture's config folder.
    void SetUp() override
    {
        // QSettings keeps the folder it found first for the life of the process; point it at the fixture.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QFile::decodeName(QByteArray::fromStdString(home.configHome().native())));
    }

    // Clean-up order matters: the client holds shared pointers to the fakes and may have jobs
    // queued on `pool`.
    void TearDown() override
    {
        // Destroys the client first, so its connection and handlers go before the fixture's fakes.
        client.reset();
        // Waits for every pool job still running, so none finishes after the fixture's members are
        // destroyed.
        pool.waitForDone();
    }

    // Replaces any earlier client, destroying it. The default build "42" is the current build that
    // the tests compare stored builds with.
    HelperClient& makeClient(const QString& build = QStringLiteral("42"))
    {
        // Hands over the fixture's current clock, daemon, prompt, bus factory, build and pool.
        client = std::make_unique<HelperClient>(
            HelperClient::Services{clock, daemon, prompt, bus->factory(), build, &pool});
        // Uses the client as the connection's context, so the lambda goes when the client does.
        // Each emission records one (status, message) pair, which lets tests count emissions,
        // including repeats of an unchanged state.
        QObject::connect(client.get(), &HelperClient::statusChanged, client.get(),
                         [this] { published.emplace_back(client->status(), client->statusMessage()); });
        return *client;
    }

    // Lets every job the client started run and deliver its result, however many follow one another.
    void settle()
    {
        // Each round runs the queued pool jobs, then delivers their queued results, which may
        // start the next job. A chain longer than 50 steps would be left unfinished.
        for (int round = 0; round < 50; ++round) {
            pool.waitForDone();
            QCoreApplication::processEvents();
        }
    }

    // Makes the client see the daemon as installed.
    void installed()
    {
        // Only the fake's answer changes here. The client learns it through `refreshStatus` and
        // the query job that `settle` completes.
        daemon->setStatus(ServiceStatus::enabled);
        client->refreshStatus();
        settle();
        // The usability stays unknown after this. Only a daemon reply or failure sets it.
        ASSERT_EQ(client->status(), Status::installed);
    }

    // Writes the build the way a previous run of the client would have, under the client's own
    // key. The temporary QSettings writes it out when it is destroyed.
    static void storeBuild(const QString& build)
    {
        QSettings(QStringLiteral("Vellora"), QStringLiteral("Quillmere"))
            .setValue(HelperClient::registeredBuildKey(), build);
    }
    // Tells a missing key (nullopt) apart from a stored empty string.
    // `ABuildWithoutNumberMatchesAStoredEmptyBuild` depends on that difference.
    static std::optional<QString> storedBuild()
    {
        const QSettings settings(QStringLiteral("Vellora"), QStringLiteral("Quillmere"));
        if (!settings.contains(HelperClient::registeredBuildKey()))
            return std::nullopt;
        return settings.value(HelperClient::registeredBuildKey()).toString();
    }

    std::vector<std::chrono::milliseconds> registerTimes() const
    {
        std::vector<std::chrono::milliseconds> times;
        for (const FakeDaemonService::Call& call : daemon->calls()) {
            if (call.operation == QLatin1String("register"))
                times.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(call.at - start));
        }
        return times;
    }

    // Runs the request and lets the prompt (if any) answer.
    Answers perform(HelperAction action)
    {
        // A request sent to the daemon stays unanswered here until the test calls `bus->reply` or
        // `bus->fail`. A request handed to the prompt is answered during `settle`.
        Answers answers;
        client->perform(action, answers.handler());
        settle();
        return answers;
    }

    // Provides the config folder and scratch files used by the tests that run real processes.
    FixtureHome home;
    FakeClock clock;
    // Captured once, when the fixture is built. The fake clock only moves when a test advances it.
    const std::chrono::steady_clock::time_point start = clock.monotonicNow();
    // Starts as not registered. It is given the clock so its recorded calls carry times.
    std::shared_ptr<FakeDaemonService> daemon =
        std::make_shared<FakeDaemonService>(ServiceStatus::notRegistered, &clock);
    std::shared_ptr<FakeAdminPrompt> prompt = std::make_shared<FakeAdminPrompt>();
    std::shared_ptr<FakeHelperBus> bus = std::make_shared<FakeHelperBus>();
    QThreadPool pool;
    // Empty until `makeClient`. `TearDown` resets it before anything else.
    std::unique_ptr<HelperClient> client;
    // Filled by the statusChanged connection. Tests clear it before the step they measure.
    std::vector<std::pair<Status, QString>> published;
};

// --- registration ---------------------------------------------------------------------------------

TEST_F(HelperClientTest, AFreshClientIsNotInstalledAndAsksNothing)
{
    // Constructing the client queries nothing. The daemon sees no call and no bus connection is
    // made until something asks.
    makeClient();
    settle();
    // With no query made, the client reports not installed with an empty message.
    EXPECT_EQ(client->status(), Status::notInstalled);
    EXPECT_EQ(client->statusMessage(), QString());
    EXPECT_FALSE(client->daemonUsable().has_value());
    EXPECT_TRUE(daemon->calls().empty());
    EXPECT_EQ(bus->connectionsMade(), 0);
}

TEST_F(HelperClientTest, StatusMapsEveryServiceAnswerAndIsPublishedEveryTime)
{
    // `canRegister` defaults to true. Only the row whose query fails expects false.
    struct Row
    {
        std::optional<ServiceStatus> service; // none: the query fails
        Status status;
        QString message;
        bool canRegister = true;
    };
    const Error noSystemd(ErrorDomain::Posix, ENOSYS,
                          QStringLiteral("systemd isn't running on this system."));
    // The last row repeats not-registered after the failing query. It shows the client recovers
    // both its status and `canRegister` once the query works again.
    const std::vector<Row> rows{
        {ServiceStatus::notRegistered, Status::notInstalled, {}},
        {ServiceStatus::enabled, Status::installed, {}},
        {ServiceStatus::requiresApproval, Status::requiresApproval, {}},
        {ServiceStatus::notFound, Status::notInstalled, {}},
        {ServiceStatus::unknown, Status::unavailable,
         QStringLiteral("Quillmere couldn't tell whether systemd has it enabled.")},
        {std::nullopt, Status::unavailable, noSystemd.description(), false},
        {ServiceStatus::notRegistered, Status::notInstalled, {}},
    };
    makeClient();
    for (const Row& row : rows) {
        // A row without a service status makes the status query itself fail, and its error's
        // description becomes the status message.
        if (row.service)
            daemon->setStatus(*row.service);
        else
            daemon->setStatusError(noSystemd);
        // Cleared so that only the two refreshes below are counted.
        published.clear();
        client->refreshStatus();
        settle();
        client->refreshStatus();
        settle();
        // Two refreshes of the same state must give two emissions, so each refresh publishes even
        // when nothing changed.
        ASSERT_EQ(published.size(), 2u) << "an unchanged state is published again";
        EXPECT_EQ(client->status(), row.status) << row.message.toStdString();
        EXPECT_EQ(client->statusMessage(), row.message);
        EXPECT_EQ(client->canRegister(), row.canRegister) << row.message.toStdString();
    }
}

TEST_F(HelperClientTest, InstallRegistersStoresTheBuildAndRereadsTheState)
{
    storeBuild(QStringLiteral("41"));
    makeClient();
    client->install();
    // `registrationBusy` turns true synchronously inside `install`, before any job runs.
    EXPECT_TRUE(client->registrationBusy());
    settle();
    EXPECT_FALSE(client->registrationBusy());
    EXPECT_EQ(client->status(), Status::installed);
    // The stored build "41" is overwritten with the client's build only after a successful
    // registration.
    EXPECT_EQ(storedBuild(), QStringLiteral("42"));
    // One registration, followed by a status query that reports enabled.
    EXPECT_EQ(daemon->count(QStringLiteral("register")), 1);
}

TEST_F(HelperClientTest, InstallFailureShowsTheReasonAndKeepsTheStoredBuild)
{
    storeBuild(QStringLiteral("41"));
    makeClient();
    daemon->failRegistrations(1, kDenied);
    client->install();
    settle();
    // A registration failing with an error other than ECANCELED sets unavailable without
    // re-reading the state.
    EXPECT_EQ(client->status(), Status::unavailable);
    EXPECT_EQ(client->statusMessage(),
              QStringLiteral("The background helper couldn't be installed. Not authorized"));
    EXPECT_EQ(storedBuild(), QStringLiteral("41"));
    // The fake still reports not registered, so a query would have given not installed. The count
    // of zero shows that none was made.
    EXPECT_EQ(daemon->count(QStringLiteral("status")), 0) << "a failure is not followed by a query";

    // A dismissed prompt is no failure: the state is only read again.
    daemon->failRegistrations(1, kDismissed);
    client->install();
    settle();
    // Not installed, because the re-read state is the fake's unchanged not-registered status.
    EXPECT_EQ(client->status(), Status::notInstalled);
    EXPECT_EQ(storedBuild(), QStringLiteral("41"));
}

TEST_F(HelperClientTest, UninstallDropsTheConnectionForgetsTheBuildAndRereads)
{
    makeClient();
    // Sets the status to installed, then `install` registers once more and stores build "42"; this
    // is the single registration counted at the end.
    installed();
    client->install();
    settle();
    ASSERT_EQ(storedBuild(), QStringLiteral("42"));
    Answers answers;
    client->perform(HelperAction::freeMemory, answers.handler());
    // Answers the first recorded bus call. The indices passed to the bus fake follow the order
    // calls were made.
    ASSERT_TRUE(bus->reply(0, true, QStringLiteral("Page cache dropped")));
    ASSERT_TRUE(client->hasConnection());
    // A successful reply is what creates the connection and marks the daemon usable.
    ASSERT_EQ(client->daemonUsable(), true);

    // An unregistration that fails keeps the build: the daemon may well still be there.
    daemon->failUnregistrations(1, kDenied);
    client->uninstall();
    // Checked before `settle`: `uninstall` clears the usability synchronously, before the
    // unregistration job runs.
    EXPECT_FALSE(client->daemonUsable().has_value());
    settle();
    // The failed unregistration leaves the build stored.
    EXPECT_EQ(storedBuild(), QStringLiteral("42"));

    client->uninstall();
    settle();
    // A successful unregistration drops the connection and removes the stored key entirely, as
    // opposed to leaving an empty value.
    EXPECT_FALSE(client->hasConnection());
    EXPECT_EQ(client->status(), Status::notInstalled);
    EXPECT_EQ(storedBuild(), std::nullopt);

    // A deliberate uninstall is not undone by the next start.
    makeClient();
    client->refreshRegistrationIfAppChanged();
    settle();
    // Still the one registration from earlier; the new start added none.
    EXPECT_EQ(daemon->count(QStringLiteral("register")), 1);
}

// A start never unregisters or registers the helper, whatever build is stored: the package manager
// replaces the helper's unit and restarts it with the program. An enabled unit only has this build
// noted beside it; nothing else is stored or published.
TEST_F(HelperClientTest, AStartNeverRegistersAndOnlyNotesTheBuildOfAnEnabledUnit)
{
    // `storedAfter` is the build expected in settings after the start. It is nullopt where the key
    // must stay absent.
    struct Row
    {
        const char* name;
        ServiceStatus service;
        std::optional<QString> stored;
        std::optional<QString> storedAfter;
    };
    const QString current = QStringLiteral("42");
    // Only the enabled rows change the stored value, always to the current build. That includes
    // the row with a stored empty string. Every other status leaves the stored value exactly as it
    // was, including absent.
    const std::vector<Row> rows{
        {"enabled, same build", ServiceStatus::enabled, current, current},
        {"enabled, no stored build", ServiceStatus::enabled, std::nullopt, current},
        {"enabled, older build", ServiceStatus::enabled, QStringLiteral("41"), current},
        {"enabled, empty stored build", ServiceStatus::enabled, QString(), current},
        {"not registered, older build", ServiceStatus::notRegistered, QStringLiteral("41"),
         QStringLiteral("41")},
        {"not registered, no stored build", ServiceStatus::notRegistered, std::nullopt, std::nullopt},
        {"not registered, same build", ServiceStatus::notRegistered, current, current},
        {"awaiting approval, older build", ServiceStatus::requiresApproval, QStringLiteral("41"),
         QStringLiteral("41")},
        {"not found, older build", ServiceStatus::notFound, QStringLiteral("41"), QStringLiteral("41")},
        {"unknown, older build", ServiceStatus::unknown, QStringLiteral("41"), QStringLiteral("41")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh daemon fake per row, created before `makeClient`, because the client keeps the
        // pointer it was built with.
        daemon = std::make_shared<FakeDaemonService>(row.service, &clock);
        // The key is removed so a row without a stored build starts with nothing left by the
        // previous row.
        QSettings(QStringLiteral("Vellora"), QStringLiteral("Quillmere"))
            .remove(HelperClient::registeredBuildKey());
        if (row.stored)
            storeBuild(*row.stored);
        makeClient();
        published.clear();
        client->refreshRegistrationIfAppChanged();
        // Checked synchronously: a start's check never sets the busy flag that an install sets.
        EXPECT_FALSE(client->registrationBusy()) << "nothing the user waits for";
        settle();
        // Time moves on and jobs are settled again, so a registration scheduled on the fake clock
        // after a delay would still be counted.
        clock.advance(10s);
        settle();
        EXPECT_EQ(daemon->count(QStringLiteral("unregister")), 0);
        EXPECT_EQ(daemon->count(QStringLiteral("register")), 0);
        EXPECT_EQ(storedBuild(), row.storedAfter);
        EXPECT_TRUE(published.empty()) << "nothing is published at start";
        // The start only queries the service; it never opens the bus.
        EXPECT_EQ(bus->connectionsMade(), 0);
    }
}

// The same start over the system's own service manager seam, with a runner that starts nothing: the
// unit is enabled and no build was ever stored (a user who never pressed "Install background helper"
// on a machine where the package enabled it). Only systemctl is asked; pkexec never runs.
TEST_F(HelperClientTest, AStartWithAnEnabledUnitAndNoStoredBuildNeverRunsPkexec)
{
    // Records each command line instead of running it. Its output callback answers "enabled" to an
    // is-enabled query and empty output to anything else.
    const auto runner = std::make_shared<RecordingProcessRunner>();
    runner->standardOutput = [](const std::string& line) {
        return line.find(" is-enabled ") != std::string::npos ? QByteArray("enabled\n") : QByteArray();
    };
    // Created so the directory exists before it is handed to the DaemonService.
    const std::filesystem::path systemdRuns = home.root() / "run-systemd-system";
    std::filesystem::create_directories(systemdRuns);
    const auto service =
        std::make_shared<DaemonService>(QStringLiteral("com.vellora.helper.service"), runner, systemdRuns);
    QSettings(QStringLiteral("Vellora"), QStringLiteral("Quillmere"))
        .remove(HelperClient::registeredBuildKey());
    // Built directly, without the statusChanged recording, because this test checks only commands
    // and settings.
    client = std::make_unique<HelperClient>(
        HelperClient::Services{clock, service, prompt, bus->factory(), QStringLiteral("42"), &pool});

    client->refreshRegistrationIfAppChanged();
    settle();
    clock.advance(10s);
    settle();

    // Exactly one command, the is-enabled query. Any registration attempt would have added a
    // pkexec command line here.
    EXPECT_EQ(runner->commandLines(),
              std::vector<std::string>{"/bin/systemctl is-enabled com.vellora.helper.service"});
    EXPECT_EQ(storedBuild(), QStringLiteral("42"));
}

TEST_F(HelperClientTest, ABuildWithoutNumberMatchesAStoredEmptyBuild)
{
    // The client's build is empty and the stored build is an empty string. The two compare equal,
    // so no registration happens and the key is left in place.
    daemon->setStatus(ServiceStatus::enabled);
    storeBuild(QString());
    makeClient(QString());
    client->refreshRegistrationIfAppChanged();
    settle();
    EXPECT_EQ(daemon->count(QStringLiteral("register")), 0);
    // Compared with an optional holding an empty string, so a removed key (nullopt) would fail
    // this check.
    EXPECT_EQ(storedBuild(), std::optional<QString>(QString())) << "the stored empty build stays as it was";
}

// --- maintenance actions --------------------------------------------------------------------------

TEST_F(HelperClientTest, TheRouteFollowsTheStateAndTheLastAttempt)
{
    struct Row
    {
        const char* name;
        ServiceStatus service;
        bool markUnreachable;
        bool viaDaemon;
    };
    // The daemon is tried only when the state is installed and no attempt has failed. Awaiting
    // approval and unavailable go to the prompt just as not installed does.
    const std::vector<Row> rows{
        {"installed, usability unknown", ServiceStatus::enabled, false, true},
        {"installed, last attempt failed", ServiceStatus::enabled, true, false},
        {"not installed", ServiceStatus::notRegistered, false, false},
        {"awaiting approval", ServiceStatus::requiresApproval, false, false},
        {"unavailable", ServiceStatus::unknown, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh bus and prompt per row, then a fresh client, so each row starts with no
        // connection and no usability.
        bus = std::make_shared<FakeHelperBus>();
        prompt = std::make_shared<FakeAdminPrompt>();
        makeClient();
        daemon->setStatus(row.service);
        client->refreshStatus();
        settle();
        if (row.markUnreachable) {
            // Sent to the daemon, since the usability is unknown. The ServiceUnknown failure below
            // marks it unreachable and hands freeMemory to the prompt.
            perform(HelperAction::freeMemory);
            ASSERT_TRUE(bus->fail(0, QDBusError::errorString(QDBusError::ServiceUnknown)));
            settle();
            ASSERT_EQ(client->daemonUsable(), false);
        }
        // Counts are taken as differences, because the markUnreachable row has already made one
        // bus call and one prompt.
        const std::size_t callsBefore = bus->calls().size();
        const std::size_t promptsBefore = prompt->commands().size();
        const Answers answers = perform(HelperAction::flushDNS);
        EXPECT_EQ(bus->calls().size() - callsBefore, row.viaDaemon ? 1u : 0u);
        EXPECT_EQ(prompt->commands().size() - promptsBefore, row.viaDaemon ? 0u : 1u);
        // A daemon call stays unanswered in this test, so no answer arrives. The prompt answers
        // its command during `settle`.
        EXPECT_EQ(answers.list.size(), row.viaDaemon ? 0u : 1u);
    }
}

TEST_F(HelperClientTest, ADaemonReplyIsPassedOnAsItIsAndMarksTheDaemonUsable)
{
    makeClient();
    installed();
    Answers answers;
    client->perform(HelperAction::freeMemory, answers.handler());
    ASSERT_EQ(bus->calls().size(), 1u);
    // The call carries the action's raw name as its only argument.
    EXPECT_EQ(bus->member(0), HelperProtocol::performActionMethod());
    EXPECT_EQ(bus->calls()[0].message.arguments(), QVariantList{QStringLiteral("freeMemory")});
    // The bus's own timeout is longer than the client's deadline plus the hold, so the bus doesn't
    // give up while the client still counts the action pending.
    EXPECT_GT(bus->calls()[0].timeout, HelperClient::replyDeadline(HelperAction::freeMemory) +
                                           HelperClient::pendingHold(HelperAction::freeMemory))
        << "the bus waits past the deadline and the hold";
    EXPECT_TRUE(client->isPending(HelperAction::freeMemory));

    // The reply's ok flag and text reach the handler unchanged, including a failure.
    ASSERT_TRUE(bus->reply(0, false, QStringLiteral("drop_caches failed (1)")));
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_EQ(answers.list[0], (Answer{false, QStringLiteral("drop_caches failed (1)")}));
    EXPECT_EQ(client->daemonUsable(), true);
    EXPECT_FALSE(client->isPending(HelperAction::freeMemory));
    EXPECT_TRUE(prompt->commands().empty());
    // Zero active timers on the fake clock: the reply cancelled the deadline timer, and no hold
    // timer remains.
    EXPECT_EQ(clock.activeTimerCount(), 0) << "the deadline is withdrawn";

    // The connection is kept for the next request.
    client->perform(HelperAction::freeMemory, answers.handler());
    // The second request reuses the one connection.
    EXPECT_EQ(bus->connectionsMade(), 1);
    EXPECT_EQ(bus->calls().size(), 2u);
}

TEST_F(HelperClientTest, AConnectionErrorFallsBackToThePromptUntilTheHelperIsSeenAgain)
{
    makeClient();
    installed();
    Answers answers;
    client->perform(HelperAction::flushDNS, answers.handler());
    // ServiceUnknown is a connection error. It marks the daemon unusable at once and hands
    // flushDNS to the prompt.
    ASSERT_TRUE(bus->fail(0, QDBusError::errorString(QDBusError::ServiceUnknown)));
    EXPECT_EQ(client->daemonUsable(), false);
    // The action stays pending until the prompt job completes in `settle`.
    EXPECT_TRUE(client->isPending(HelperAction::flushDNS)) << "pending while the prompt is open";
    settle();
    ASSERT_EQ(answers.list.size(), 1u);
    // The prompt's successful exit is answered with the action's fallback success message.
    EXPECT_EQ(answers.list[0], (Answer{true, QStringLiteral("DNS cache flushed")}));
    EXPECT_EQ(prompt->commands(),
              std::vector<std::string>{HelperClient::fallbackCommand(HelperAction::flushDNS)});
    EXPECT_FALSE(client->isPending(HelperAction::flushDNS));

    // Known unreachable: straight to the prompt, the daemon is not contacted.
    perform(HelperAction::flushDNS);
    // Still one bus call: with the daemon known unusable, the request went straight to the prompt.
    EXPECT_EQ(bus->calls().size(), 1u);
    EXPECT_EQ(prompt->commands().size(), 2u);

    // The helper's name changing hands makes it worth trying again, on the same connection.
    bus->interrupt();
    EXPECT_FALSE(client->daemonUsable().has_value());
    perform(HelperAction::flushDNS);
    EXPECT_EQ(bus->calls().size(), 2u);
    // One connection in total: the retry reused the existing connection.
    EXPECT_EQ(bus->connectionsMade(), 1);
}

TEST_F(HelperClientTest, AnInvalidatedConnectionIsReplacedOnTheNextRequest)
{
    makeClient();
    installed();
    perform(HelperAction::freeMemory);
    ASSERT_TRUE(bus->reply(0, true, QStringLiteral("Page cache dropped")));
    // Invalidating the connection drops it together with the usability, synchronously.
    bus->invalidate();
    EXPECT_FALSE(client->hasConnection());
    EXPECT_FALSE(client->daemonUsable().has_value());
    settle();
    perform(HelperAction::freeMemory);
    // The next request opens a second connection.
    EXPECT_EQ(bus->connectionsMade(), 2);
    EXPECT_EQ(bus->calls().size(), 2u);
}

TEST_F(HelperClientTest, EachActionHasItsDeadlineAndItsHold)
{
    // Each action is checked in turn at both edges of its deadline and at both edges of its hold.
    for (const HelperAction action : HelperActions::all) {
        SCOPED_TRACE(HelperActions::toRaw(action).toStdString());
        // A fresh bus per action restarts the call indices. A new client also clears any pending
        // hold from the previous action.
        bus = std::make_shared<FakeHelperBus>();
        makeClient();
        installed();
        const std::chrono::milliseconds deadline = HelperClient::replyDeadline(action);
        const std::chrono::milliseconds hold = HelperClient::pendingHold(action);

        Answers answers;
        client->perform(action, answers.handler());
        // One millisecond short of the deadline, nothing has been answered.
        clock.advance(deadline - 1ms);
        EXPECT_TRUE(answers.list.empty());
        clock.advance(1ms);
        ASSERT_EQ(answers.list.size(), 1u);
        EXPECT_EQ(answers.list[0], (Answer{false, kTakingLonger}));
        // The deadline's answer leaves the usability unknown, because a slow reply is not a
        // failure to reach the helper.
        EXPECT_FALSE(client->daemonUsable().has_value()) << "a timeout says nothing about the daemon";

        // The hold runs on after the deadline. Here the clock stands 1 ms before deadline plus
        // hold from the request.
        clock.advance(hold - 1ms);
        client->perform(action, answers.handler());
        ASSERT_EQ(answers.list.size(), 2u);
        // The repeat is refused at once with kStillFinishing, and no second bus call is made.
        EXPECT_EQ(answers.list[1], (Answer{false, kStillFinishing}));
        EXPECT_EQ(bus->calls().size(), 1u);

        // At exactly deadline plus hold the action is freed, so the next request sends a new call.
        clock.advance(1ms);
        EXPECT_FALSE(client->isPending(action));
        client->perform(action, answers.handler());
        EXPECT_EQ(bus->calls().size(), 2u) << "free again once the hold has passed";
        settle();
        // All the requests here went to the bus, so the prompt was never used.
        EXPECT_TRUE(prompt->commands().empty()) << "a slow helper is never stood in for by the prompt";
    }
}

TEST_F(HelperClientTest, ALateReplyFreesTheActionWithoutBeingShown)
{
    makeClient();
    installed();
    Answers answers;
    client->perform(HelperAction::flushDNS, answers.handler());
    // The deadline answer has arrived by 20 s.
    clock.advance(20s);
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_EQ(answers.list[0].message, kTakingLonger);

    clock.advance(5s);
    // The reply at 25 s, after the deadline, ends the pending hold early and marks the daemon
    // usable.
    ASSERT_TRUE(bus->reply(0, true, QStringLiteral("DNS cache flushed")));
    // The reply's text isn't delivered, because the handler already had its answer at the
    // deadline.
    EXPECT_EQ(answers.list.size(), 1u) << "the late reply's message is not shown";
    EXPECT_FALSE(client->isPending(HelperAction::flushDNS));
    EXPECT_EQ(client->daemonUsable(), true);

    // A late error, by contrast, says nothing.
    client->perform(HelperAction::freeMemory, answers.handler());
    clock.advance(60s);
    // A NoReply error arriving after 60 s neither frees the action nor changes the usability set
    // by the earlier reply, and it opens no prompt.
    ASSERT_TRUE(bus->fail(1, QDBusError::errorString(QDBusError::NoReply)));
    EXPECT_EQ(client->daemonUsable(), true);
    EXPECT_TRUE(client->isPending(HelperAction::freeMemory));
    EXPECT_TRUE(prompt->commands().empty());
}

TEST_F(HelperClientTest, AStaleHoldNeverFreesANewerRequest)
{
    makeClient();
    installed();
    Answers answers;
    // The file's own timeline: the deadline answer at 20 s, and this request's hold ending at 35
    // s.
    client->perform(HelperAction::flushDNS, answers.handler()); // first request; its hold ends at 35 s
    clock.advance(20s);
    clock.advance(5s);
    ASSERT_TRUE(bus->reply(0, true, QStringLiteral("DNS cache flushed"))); // late, at 25 s
    // The late reply freed the action, so this second request is sent to the bus as call 1.
    client->perform(HelperAction::flushDNS, answers.handler());            // second request, still running
    ASSERT_EQ(bus->calls().size(), 2u);

    // The first request's hold timer fires now. It must not free the second request, which is
    // still waiting.
    clock.advance(10s); // 35 s: the first request's hold ends
    EXPECT_TRUE(client->isPending(HelperAction::flushDNS));
    client->perform(HelperAction::flushDNS, answers.handler());
    // Entry 0 is the first request's kTakingLonger at 20 s; the late reply added nothing. Entry 1
    // is therefore this refusal.
    ASSERT_EQ(answers.list.size(), 2u);
    EXPECT_EQ(answers.list[1], (Answer{false, kStillFinishing}));
    EXPECT_EQ(bus->calls().size(), 2u) << "no duplicate is started";

    // Only the second request's own reply frees the action.
    ASSERT_TRUE(bus->reply(1, true, QStringLiteral("DNS cache flushed")));
    EXPECT_FALSE(client->isPending(HelperAction::flushDNS));
}

TEST_F(HelperClientTest, DifferentActionsRunSideBySide)
{
    makeClient();
    installed();
    Answers answers;
    // Pending state is tracked per action, so none of these requests blocks the others.
    for (const HelperAction action : HelperActions::all)
        client->perform(action, answers.handler());
    EXPECT_TRUE(answers.list.empty());
    // One call per action, and all three are still waiting for a reply.
    EXPECT_EQ(bus->calls().size(), 3u);
}

TEST_F(HelperClientTest, ThePromptsAnswersBecomeSentences)
{
    struct Row
    {
        const char* name;
        std::function<void(FakeAdminPrompt&)> arrange;
        Answer answer;
    };
    // Each row sets how the prompt will end next, then runs freeMemory through the prompt, since
    // no status is ever refreshed. Derived rules: exit 0 gives the success message. Other exits
    // give "Failed —" followed by the trimmed error text, or nothing when the text is empty or not
    // UTF-8. "-128", or "cancel" in any letter case, gives "Cancelled". Known pkexec messages with
    // status 127 get sentences of their own.
    const std::vector<Row> rows{
        {"success",
         [](FakeAdminPrompt& p) { p.answerExit(0); },
         {true, QStringLiteral("Page cache dropped")}},
        {"prompt dismissed", [](FakeAdminPrompt& p) { p.dismiss(); }, {false, QStringLiteral("Cancelled")}},
        {"the command's own status 126",
         [](FakeAdminPrompt& p) { p.answerExit(126, "/bin/sh: 1: /bin/sync: Permission denied\n"); },
         {false, QStringLiteral("Failed \u2014 /bin/sh: 1: /bin/sync: Permission denied")}},
        {"status 126 without pkexec's message",
         [](FakeAdminPrompt& p) { p.answerExit(126); },
         {false, QStringLiteral("Failed \u2014 ")}},
        {"pkexec's message with another status",
         [](FakeAdminPrompt& p) {
             // Exit 1 with pkexec's wording: only status 127 maps pkexec's messages. "dismissed"
             // contains no "cancel", so this row stays a plain failure.
             p.answerExit(1, "Error executing command as another user: Request dismissed\n");
         },
         {false, QStringLiteral("Failed \u2014 Error executing command as another user: Request dismissed")}},
        {"-128 in the error text",
         [](FakeAdminPrompt& p) { p.answerExit(1, "execution error: User canceled. (-128)"); },
         {false, QStringLiteral("Cancelled")}},
        {"cancel in capitals",
         [](FakeAdminPrompt& p) { p.answerExit(1, "Request CANCELLED by user"); },
         {false, QStringLiteral("Cancelled")}},
        {"empty error text",
         [](FakeAdminPrompt& p) { p.answerExit(1); },
         {false, QStringLiteral("Failed \u2014 ")}},
        {"error text trimmed",
         [](FakeAdminPrompt& p) { p.answerExit(2, "  sync: I/O error\n"); },
         {false, QStringLiteral("Failed \u2014 sync: I/O error")}},
        {"error text not UTF-8",
         [](FakeAdminPrompt& p) { p.answerExit(1, "bad \xff byte"); },
         {false, QStringLiteral("Failed \u2014 ")}},
        // pkexec's own failures are told in a sentence of ours; a command's own 127 keeps its words.
        {"no polkit to ask",
         [](FakeAdminPrompt& p) {
             // Status 127 and pkexec's message about the authority: the client answers with its
             // own sentence instead of this text.
             p.answerExit(127, "Error getting authority: Error initializing authority: Could not connect: No "
                               "such file or directory\n");
         },
         {false, QStringLiteral("The administrator prompt can't be shown because polkit can't be reached.")}},
        {"not authorised",
         [](FakeAdminPrompt& p) {
             p.answerExit(127, "Error executing command as another user: Not authorized\n");
         },
         {false, QStringLiteral("The administrator didn't authorise this.")}},
        {"no authentication agent",
         [](FakeAdminPrompt& p) {
             p.answerExit(127,
                          "Error creating textual authentication agent: Error opening current controlling "
                          "terminal for the process (`/dev/tty'): No such device or address\n");
         },
         {false, QStringLiteral("The administrator prompt can't be shown because no authentication agent is "
                                "running.")}},
        {"pkexec not setuid",
         [](FakeAdminPrompt& p) { p.answerExit(127, "pkexec must be setuid root\n"); },
         {false,
          QStringLiteral("The administrator prompt can't be shown because pkexec isn't installed to run "
                         "as root.")}},
        {"the command's own 127",
         [](FakeAdminPrompt& p) { p.answerExit(127, "/bin/sh: 1: /bin/sync: not found\n"); },
         {false, QStringLiteral("Failed \u2014 /bin/sh: 1: /bin/sync: not found")}},
        {"pkexec missing",
         [](FakeAdminPrompt& p) {
             // The prompt couldn't start at all. The error's description becomes the whole answer.
             p.failToStart(Error(ErrorDomain::Posix, ENOENT, QStringLiteral("No pkexec")));
         },
         {false, QStringLiteral("No pkexec")}},
    };
    makeClient();
    // The same client serves every row. The check below also shows each answer frees the action
    // for the next row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange(*prompt);
        const Answers answers = perform(HelperAction::freeMemory);
        ASSERT_EQ(answers.list.size(), 1u);
        EXPECT_EQ(answers.list[0], row.answer);
        EXPECT_FALSE(client->isPending(HelperAction::freeMemory));
    }
}

TEST_F(HelperClientTest, TheFallbackRunsTheHelpersOwnCommands)
{
    // The one exact command pinned here; the others are only compared with themselves below.
    EXPECT_EQ(HelperClient::fallbackCommand(HelperAction::freeMemory),
              "/bin/sync && echo 3 > /proc/sys/vm/drop_caches");
    makeClient();
    // No status is refreshed, so every action goes to the prompt. Its default answer is a success.
    for (const HelperAction action : HelperActions::all) {
        const Answers answers = perform(action);
        ASSERT_EQ(answers.list.size(), 1u);
        EXPECT_EQ(answers.list[0], (Answer{true, HelperClient::fallbackSuccessMessage(action)}));
    }
    // The prompt saw the commands in the order of HelperActions::all.
    EXPECT_EQ(prompt->commands(),
              (std::vector<std::string>{HelperClient::fallbackCommand(HelperAction::freeMemory),
                                        HelperClient::fallbackCommand(HelperAction::flushDNS),
                                        HelperClient::fallbackCommand(HelperAction::runMaintenance)}));
}

TEST_F(HelperClientTest, TheFallbackCommandsReportTheFirstFailureAndRunEveryStep)
{
    // Run by a plain shell with the system's programs replaced through PATH-free stand-ins: the
    // maintenance loop keeps going after a failure and exits with the first failure's status.
    std::string command = HelperClient::fallbackCommand(HelperAction::runMaintenance);
    // The fake run-parts appends each directory it is given to this log.
    const std::string log = home.path("log").native();
    // The fake exits 3 for the weekly directory and 5 for the monthly one. The first failure is
    // therefore weekly's 3, and monthly's later 5 must not replace it.
    const std::string fake =
        home.fileWithContent("run-parts",
                             QByteArray::fromStdString("#!/bin/sh\necho \"$1\" >> " + log +
                                                       "\ncase \"$1\" in *weekly) exit 3;; *monthly) exit "
                                                       "5;; esac\n"))
            .native();
    // Made executable so the shell can run it.
    home.chmod("run-parts", 0755);
    // Only the first occurrence of /bin/run-parts is swapped for the fake.
    command.replace(command.find("/bin/run-parts"), std::string("/bin/run-parts").size(), fake);
    ProcessRequest request;
    request.program = "/bin/sh";
    request.arguments = {"-c", command};
    // `ok()` only means the process ran; its exit code is checked separately.
    const auto outcome = ProcessRunner().run(request);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome->exitCode, 3);
    QFile lines(QString::fromStdString(log));
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    // All three directories were run in order, even though weekly failed before monthly.
    EXPECT_EQ(lines.readAll(), QByteArray("/etc/cron.daily\n/etc/cron.weekly\n/etc/cron.monthly\n"));
}

// --- removal -----------------------------------------------------------------------------------------

TEST_F(HelperClientTest, RemovalRefusalsNeverContactTheDaemon)
{
    struct Row
    {
        const char* name;
        QString label;
        std::vector<Path> paths;
        QString message;
    };
    // A well-formed absolute path, used beside the bad ones to show a single bad entry refuses the
    // whole request.
    const Path good("/Library/LaunchDaemons/com.x.plist");
    // Every row is answered synchronously with kNothingValid, since the answer is checked without
    // `settle`. The label is checked as well as the paths.
    const std::vector<Row> rows{
        {"no paths", QStringLiteral("com.x"), {}, kNothingValid},
        {"a relative path among absolute ones",
         QStringLiteral("com.x"),
         {good, Path("Library/x")},
         kNothingValid},
        {"only a path with a NUL",
         QStringLiteral("com.x"),
         {Path(std::string("/Library/LaunchDaemons/a\0b.plist", 32))},
         kNothingValid},
        {"only paths with control characters or other bytes",
         QStringLiteral("com.x"),
         {Path("/Library/LaunchDaemons/a\nb.plist"), Path("/Library/LaunchDaemons/\x7f.plist"),
          Path("/Library/LaunchDaemons/a\xff.plist")},
         kNothingValid},
        // One path that cannot cross the bus refuses the whole removal, wherever it stands.
        {"a path that is not UTF-8 among clean ones",
         QStringLiteral("com.x"),
         {good, Path("/Library/PrivilegedHelperTools/com.x\xff.tool")},
         kNothingValid},
        {"a path with a tab first",
         QStringLiteral("com.x"),
         {Path("/Library/LaunchDaemons/a\tb"), good},
         kNothingValid},
        {"a path with a NUL among clean ones",
         QStringLiteral("com.x"),
         {good, Path(std::string("/Library/LaunchDaemons/a\0b.plist", 32)), good},
         kNothingValid},
        {"a label with a NUL",
         QStringLiteral("com.x") + QChar(0) + QStringLiteral("evil"),
         {good},
         kNothingValid},
        // Characters that make a name read as another: the helper refuses them too.
        {"only paths with a bidirectional override, an isolate or a line separator",
         QStringLiteral("com.x"),
         {Path("/Library/LaunchDaemons/gpj\xe2\x80\xae.plist"),
          Path("/Library/LaunchDaemons/a\xe2\x81\xa6"
               "b"),
          Path("/Library/LaunchDaemons/a\xe2\x80\xa8"
               "b.plist"),
          Path("/Library/LaunchDaemons/a\xc2\x85"
               "b")},
         kNothingValid},
        {"only paths with a direction mark",
         QStringLiteral("com.x"),
         {Path("/Library/LaunchDaemons/gpj\xe2\x80\x8e.plist"),
          Path("/Library/LaunchDaemons/gpj\xe2\x80\x8f.plist"),
          Path("/Library/LaunchDaemons/gpj\xd8\x9c.plist")},
         kNothingValid},
        {"a label with a right-to-left override", QStringLiteral("com.x\u202e"), {good}, kNothingValid},
        {"a label with a right-to-left mark", QStringLiteral("com.x\u200f"), {good}, kNothingValid},
    };
    // Installed, with usability unknown. That would be enough to send a removal, so only the
    // checks themselves stop these rows.
    makeClient();
    installed();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Answers answers;
        client->removeSystemThreat(row.label, row.paths, answers.handler());
        ASSERT_EQ(answers.list.size(), 1u);
        EXPECT_EQ(answers.list[0], (Answer{false, row.message}));
    }
    // No row opened a connection, so every refusal came before the bus.
    EXPECT_EQ(bus->connectionsMade(), 0);

    // Not installed, or installed but known unreachable: refused as well.
    daemon->setStatus(ServiceStatus::notRegistered);
    client->refreshStatus();
    settle();
    Answers answers;
    // Refused at once, so the `installed()` call below doesn't answer it again.
    client->removeSystemThreat(QStringLiteral("com.x"), {good}, answers.handler());
    installed();
    // Sent to the bus as call 0. The AccessDenied failure below is treated as a connection error,
    // marking the daemon unusable.
    perform(HelperAction::flushDNS);
    ASSERT_TRUE(bus->fail(0, QDBusError::errorString(QDBusError::AccessDenied)));
    settle();
    client->removeSystemThreat(QStringLiteral("com.x"), {good}, answers.handler());
    ASSERT_EQ(answers.list.size(), 2u);
    EXPECT_EQ(answers.list[0], (Answer{false, kInstallFirst}));
    EXPECT_EQ(answers.list[1], (Answer{false, kInstallFirst}));
    // The one bus call is the maintenance request; neither removal was sent.
    EXPECT_EQ(bus->calls().size(), 1u) << "only the maintenance request reached the bus";
}

TEST_F(HelperClientTest, RemovalSendsEveryPathInOrderAndPassesTheReplyOn)
{
    makeClient();
    installed();
    // A removal only needs the helper not to be known unusable. Unknown usability is enough to
    // send it.
    ASSERT_FALSE(client->daemonUsable().has_value());
    Answers answers;
    client->removeSystemThreat(
        QStringLiteral("com.x"),
        {Path("/Library/LaunchDaemons/com.x.plist"), Path("/Library/PrivilegedHelperTools/com.x.tool")},
        answers.handler());
    ASSERT_EQ(bus->calls().size(), 1u);
    EXPECT_EQ(bus->member(0), HelperProtocol::removeSystemThreatMethod());
    const QVariantList arguments = bus->calls()[0].message.arguments();
    // Two arguments: the label, then every path as a string list in the order given.
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[0].toString(), QStringLiteral("com.x"));
    EXPECT_EQ(arguments[1].toStringList(),
              (QStringList{QStringLiteral("/Library/LaunchDaemons/com.x.plist"),
                           QStringLiteral("/Library/PrivilegedHelperTools/com.x.tool")}));
    // The bus waits longer than the client's removal deadline.
    EXPECT_GT(bus->calls()[0].timeout, HelperClient::kRemovalDeadline);

    ASSERT_TRUE(bus->reply(0, false, QStringLiteral("Refused \u2014 the item is signed by Apple")));
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_EQ(answers.list[0], (Answer{false, QStringLiteral("Refused \u2014 the item is signed by Apple")}));
    // A removal's reply, unlike an action's, doesn't mark the daemon usable.
    EXPECT_FALSE(client->daemonUsable().has_value()) << "a removal leaves the usability alone";
}

TEST_F(HelperClientTest, RemovalTimesOutOrFailsWithoutTouchingTheDaemonState)
{
    makeClient();
    installed();
    // The same single path is used for both removals here.
    const std::vector<Path> paths{Path("/Library/LaunchDaemons/com.x.plist")};
    Answers answers;
    client->removeSystemThreat(QStringLiteral("com.x"), paths, answers.handler());
    // The deadline counts from the administrator's approval: the prompt may wait longer.
    clock.advance(HelperClient::kRemovalDeadline * 4);
    EXPECT_TRUE(answers.list.empty()) << "the deadline ran while the prompt waited";
    // Approving call 0 starts its deadline from this moment.
    ASSERT_TRUE(bus->approve(0));
    clock.advance(HelperClient::kRemovalDeadline - 1ms);
    EXPECT_TRUE(answers.list.empty());
    clock.advance(1ms);
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_EQ(answers.list[0], (Answer{false, kRemovalSlow}));
    // The reply comes after the deadline's answer and is dropped.
    ASSERT_TRUE(bus->reply(0, true, QStringLiteral("Removed")));
    EXPECT_EQ(answers.list.size(), 1u) << "a reply after the deadline is dropped";

    client->removeSystemThreat(QStringLiteral("com.x"), paths, answers.handler());
    // Call 1 fails with AccessDenied. For a removal this is answered plainly, without marking the
    // daemon unusable and without a prompt.
    ASSERT_TRUE(bus->fail(1, QDBusError::errorString(QDBusError::AccessDenied)));
    ASSERT_EQ(answers.list.size(), 2u);
    EXPECT_EQ(answers.list[1], (Answer{false, QStringLiteral("Couldn't reach the privileged helper.")}));
    EXPECT_FALSE(client->daemonUsable().has_value());
    EXPECT_TRUE(prompt->commands().empty());
}

// Only an approval of the same label and paths starts a removal's deadline, and a prompt that never
// ends is still bounded: the client gives up after kApprovalWait, later than the helper closes the prompt.
TEST_F(HelperClientTest, ARemovalWaitsForItsOwnApprovalWithinABound)
{
    makeClient();
    installed();
    Answers first;
    Answers second;
    // Two removals with empty labels, told apart only by their paths, are sent as calls 0 and 1.
    client->removeSystemThreat(QString(), {Path("/etc/systemd/system/a.service")}, first.handler());
    client->removeSystemThreat(QString(), {Path("/etc/systemd/system/b.service")}, second.handler());
    ASSERT_EQ(bus->calls().size(), 2u);
    // The bus waits past the client's own approval bound.
    EXPECT_GT(bus->calls()[0].timeout, HelperClient::kApprovalWait);
    // The approval matches call 1 only, so only the second removal's deadline starts.
    ASSERT_TRUE(bus->approve(1));
    clock.advance(HelperClient::kRemovalDeadline);
    EXPECT_TRUE(first.list.empty());
    ASSERT_EQ(second.list.size(), 1u);
    EXPECT_EQ(second.list[0], (Answer{false, kRemovalSlow}));
    // The client's bound outlasts the helper's own approval timeout, so the helper closes its
    // prompt before the client gives up.
    EXPECT_GT(HelperClient::kApprovalWait, HelperProtocol::kApprovalTimeout);
    // Counted from the request: at 1 ms before kApprovalWait, the unapproved first removal still
    // has no answer.
    clock.advance(HelperClient::kApprovalWait - HelperClient::kRemovalDeadline - 1ms);
    EXPECT_TRUE(first.list.empty());
    clock.advance(1ms);
    // At kApprovalWait it is answered as slow, even though it was never approved.
    ASSERT_EQ(first.list.size(), 1u);
    EXPECT_EQ(first.list[0], (Answer{false, kRemovalSlow}));
}

// A helper (or a bus) busy with other callers' floods turns a call away as limits-exceeded: that is its
// answer, worded by the application whatever English the error carries (the helper's own texts, none),
// with the helper still counted usable, no administrator prompt and nothing sent again. A call the bus
// stopped waiting for is answered as slow and never sent again either: the helper may still be running it.
// Only a connection error hands an action to the prompt.
TEST_F(HelperClientTest, BusyAndUnansweredCallsAreAnsweredAsTheyAreWithoutPromptOrRetry)
{
    struct Row
    {
        const char* what;
        QString error;
        QString text;      // the error's own text
        Answer action;     // what perform answers
        bool stillPending; // the action stays refused for its hold
        bool prompted;     // handed to the administrator prompt
        Answer removal;    // what removeSystemThreat answers
    };
    // The single sentence for any limits-exceeded error, whatever text came with it.
    const Answer busy{false, QStringLiteral("The privileged helper is busy. Try again in a moment.")};
    // Rows: limits exceeded gives the busy sentence and frees the action at once. NoReply is
    // answered as slow and keeps the action pending for its hold. ServiceUnknown hands the action
    // to the prompt. The ServiceUnknown row's action answer is never compared.
    const std::vector<Row> rows = {
        {"the helper holds its most unanswered requests", HelperProtocol::limitsExceededError(),
         QStringLiteral("Too many requests are waiting for an answer"), busy, false, false, busy},
        {"the bus could not say who calls", HelperProtocol::limitsExceededError(),
         QStringLiteral("The system bus is too busy to say who is calling; try again"), busy, false, false,
         busy},
        {"limits exceeded without a text", HelperProtocol::limitsExceededError(), QString(), busy, false,
         false, busy},
        {"no reply", QDBusError::errorString(QDBusError::NoReply), QStringLiteral("failed"),
         Answer{false, kTakingLonger}, true, false, Answer{false, kRemovalSlow}},
        {"service unknown", QDBusError::errorString(QDBusError::ServiceUnknown), QStringLiteral("failed"),
         Answer{false, QString()}, false, true,
         Answer{false, QStringLiteral("Couldn't reach the privileged helper.")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh client per row clears usability and pending holds. The bus and prompt are
        // shared, so the counts before the row are taken as the base.
        makeClient();
        installed();
        const std::size_t base = bus->calls().size();
        const std::size_t prompts = prompt->commands().size();
        Answers served;
        client->perform(HelperAction::flushDNS, served.handler());
        ASSERT_EQ(bus->calls().size(), base + 1);
        // Fails the call just made, with this row's error name and text.
        ASSERT_TRUE(bus->fail(base, row.error, row.text));
        settle();
        if (row.prompted) {
            EXPECT_EQ(client->daemonUsable(), false);
            EXPECT_EQ(prompt->commands().size(), prompts + 1);
        } else {
            ASSERT_EQ(served.list.size(), 1u);
            EXPECT_EQ(served.list[0], row.action);
            // The busy and slow answers both leave the usability unknown.
            EXPECT_FALSE(client->daemonUsable().has_value()) << "the helper's usability is unchanged";
            EXPECT_EQ(prompt->commands().size(), prompts);
            EXPECT_EQ(client->isPending(HelperAction::flushDNS), row.stillPending);
        }
        // Three deadlines later, still no new call: the client never sends again by itself.
        clock.advance(HelperClient::replyDeadline(HelperAction::flushDNS) * 3);
        EXPECT_EQ(bus->calls().size(), base + 1) << "nothing is sent again";

        // A prompted row leaves the daemon known unusable, so a removal would be refused with
        // kInstallFirst before reaching the bus.
        if (row.prompted)
            continue; // removals need a usable helper
        Answers removal;
        // Sent as the next bus call, since the usability is still unknown after a busy or slow
        // answer.
        client->removeSystemThreat(QString(), {Path("/etc/systemd/system/x.service")}, removal.handler());
        ASSERT_EQ(bus->calls().size(), base + 2);
        ASSERT_TRUE(bus->fail(base + 1, row.error, row.text));
        ASSERT_EQ(removal.list.size(), 1u);
        EXPECT_EQ(removal.list[0], row.removal);
        // Two removal deadlines pass without a second answer or a resent call.
        clock.advance(HelperClient::kRemovalDeadline * 2);
        EXPECT_EQ(bus->calls().size(), base + 2);
        EXPECT_EQ(removal.list.size(), 1u);
    }
}

} // namespace
} // namespace qm::test
