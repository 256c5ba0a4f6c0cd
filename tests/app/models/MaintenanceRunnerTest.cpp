// The maintenance card's runner over the real helper client with a fake service manager and a fake
// administrator prompt held by the test: one action at a time, the result line's shape, and nothing
// for an unknown action or after the runner is gone.
#include "app/models/MaintenanceRunner.h"

#include "core/helper/HelperConnection.h"
#include "protocol/HelperMessage.h"
#include "support/FakeAdminPrompt.h"
#include "support/FakeClock.h"
#include "support/FakeDaemonService.h"
#include "support/FormatsLocale.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace qm {
namespace {

class MaintenanceRunnerTest : public ::testing::Test
{
protected:
    MaintenanceRunnerTest()
    {
        prompt->beforeRun([this](const std::string&) {
            std::unique_lock lock(mutex);
            ++waiting;
            released.wait(lock, [&] { return !hold; });
            --waiting;
        });
        // The runner must be attached to the client before any run, or run has no helper to send
        // the action to.
        runner.setHelper(&client);
    }
    ~MaintenanceRunnerTest() override
    {
        // Release comes before the pool wait: a hook still blocked on the condition variable would
        // keep waitForDone from ever returning.
        release();
        pool.waitForDone();
    }
    void release()
    {
        {
            // The flag is cleared under the mutex so that a waiter checking its predicate sees it;
            // the notify follows once the lock is let go.
            const std::lock_guard lock(mutex);
            hold = false;
        }
        released.notify_all();
    }
    bool waitUntil(const std::function<bool()>& done)
    {
        // Polls up to 3000 rounds, each waiting at most 1 ms for the pool and then delivering
        // queued events, because the runner's answer comes back through the event loop. The final
        // check lets a success on the last round still count.
        for (int round = 0; round < 3000 && !done(); ++round) {
            pool.waitForDone(1);
            QCoreApplication::processEvents();
        }
        return done();
    }

    // The prompt's hook makes every command wait at the prompt while hold is true, counting
    // waiters so a test can see an action parked there.
    test::FakeClock clock;
    std::shared_ptr<test::FakeDaemonService> daemon = std::make_shared<test::FakeDaemonService>();
    std::shared_ptr<test::FakeAdminPrompt> prompt = std::make_shared<test::FakeAdminPrompt>();
    QThreadPool pool;
    // The connection factory yields an empty pointer, and the client is given the fixture's own
    // pool, which the destructor and waitUntil wait on.
    HelperClient client{HelperClient::Services{clock, daemon, prompt,
                                               [] { return std::unique_ptr<HelperConnection>(); },
                                               QStringLiteral("1"), &pool}};
    MaintenanceRunner runner;
    std::mutex mutex;
    std::condition_variable released;
    // Starts true, so every command blocks in the prompt hook until release() is called.
    bool hold = true;
    int waiting = 0;
};

TEST_F(MaintenanceRunnerTest, OneActionAtATimeAndItsResultLine)
{
    // runningAction is set synchronously by run, before the helper has answered.
    runner.run(QStringLiteral("flushDNS"));
    EXPECT_EQ(runner.runningAction(), QStringLiteral("flushDNS"));
    // One waiter proves the command reached the prompt and is parked there.
    ASSERT_TRUE(waitUntil([&] {
        const std::lock_guard lock(mutex);
        return waiting == 1;
    }));
    // Both a different action and the same one are ignored while flushDNS is still in flight.
    runner.run(QStringLiteral("freeMemory"));
    runner.run(QStringLiteral("flushDNS"));
    EXPECT_EQ(runner.runningAction(), QStringLiteral("flushDNS"))
        << "a second run while one runs changes nothing";

    release();
    ASSERT_TRUE(waitUntil([&] { return runner.runningAction().isEmpty(); }));
    // The line has a check mark, the action's title, an em dash and the worded outcome.
    EXPECT_EQ(runner.helperMessage(), QStringLiteral("\u2713 Flush DNS cache \u2014 DNS cache flushed"));
    EXPECT_EQ(prompt->commands().size(), 1u) << "only the first action reached the prompt";

    // The next command exits with status 1. Since hold is already false, this run reaches the
    // prompt without blocking.
    prompt->answerExit(1, "no resolver");
    runner.run(QStringLiteral("runMaintenance"));
    // run clears the previous line synchronously as the action starts.
    EXPECT_TRUE(runner.helperMessage().isEmpty()) << "the last line goes when an action starts";
    ASSERT_TRUE(waitUntil([&] { return runner.runningAction().isEmpty(); }));
    // A failure is marked with a cross; only the prefix is checked here, since the outcome wording
    // is tested separately.
    EXPECT_TRUE(runner.helperMessage().startsWith(QStringLiteral("\u2715 Run maintenance scripts \u2014 ")))
        << runner.helperMessage().toStdString();

    runner.run(QStringLiteral("defragment"));
    // An unknown action name is refused synchronously, so runningAction is still empty right after
    // run.
    EXPECT_TRUE(runner.runningAction().isEmpty()) << "an unknown action starts nothing";
}

TEST_F(MaintenanceRunnerTest, AnAnswerAfterTheRunnerIsGoneIsDropped)
{
    // The runner is on the heap so it can be destroyed while its command is still parked at the
    // prompt.
    auto gone = std::make_unique<MaintenanceRunner>();
    gone->setHelper(&client);
    gone->run(QStringLiteral("freeMemory"));
    ASSERT_TRUE(waitUntil([&] {
        const std::lock_guard lock(mutex);
        return waiting == 1;
    }));
    // Destroying the runner first and releasing afterwards makes the helper's answer arrive for a
    // runner that no longer exists.
    gone.reset();
    release();
    pool.waitForDone();
    QCoreApplication::processEvents();
    // Exactly one command was recorded, and the test passing without a crash shows the late answer
    // was dropped.
    EXPECT_EQ(prompt->commands().size(), 1u);
}

// The helper answers a code with its values beside its English sentence: the application words the codes
// it knows as its own messages (a count through the catalogue's plural forms), and shows the English
// sentence for a code it does not know and for an older helper's reply without one.
TEST(MaintenanceRunnerWords, TheHelpersCodesAreWordedByTheApplication)
{
    // Each row has the reason printed on failure, the helper's answer and the exact text expected.
    struct Row
    {
        const char* why;
        HelperClient::Answer answer;
        const char* shown;
    };
    const QString english = QStringLiteral("The helper's English");
    // Builds an answer carrying the same English sentence in every row, the code's raw form and
    // its values, so any row showing the English proves the code was not recognised.
    const auto coded = [&](bool ok, HelperMessage::Code code, QVariantMap values = {}) {
        return HelperClient::Answer{ok, english, HelperMessage::toRaw(code), std::move(values)};
    };
    using C = HelperMessage::Code;
    const Row rows[] = {
        {"memory freed", coded(true, C::pageCacheDropped), "Page cache dropped"},
        {"drop_caches failed", coded(false, C::dropCachesFailed, {{"status", 9}}),
         "Dropping the page cache failed (status 9)."},
        {"DNS flushed", coded(true, C::dnsCacheFlushed), "DNS cache flushed"},
        {"DNS flushed, nscd not reached", coded(true, C::dnsCacheFlushedResolverOnly),
         "DNS cache flushed (the name service cache daemon was not reached)"},
        {"DNS flush failed", coded(false, C::dnsFlushFailed), "The DNS cache couldn't be flushed."},
        {"scripts ran", coded(true, C::maintenanceScriptsRan), "Maintenance scripts ran"},
        {"a script failed", coded(false, C::maintenanceScriptsFailed, {{"status", 3}}),
         "A maintenance script failed (status 3)."},
        {"the scripts could not start", coded(false, C::maintenanceScriptsFailed, {{"status", -1}}),
         "The maintenance scripts couldn't be started."},
        {"an action the helper does not know", coded(false, C::unknownAction),
         "The background helper doesn't know this action."},
        {"stopped after one second", coded(false, C::dnsFlushFailed, {{"stoppedAfter", 1}}),
         "The DNS cache couldn't be flushed. (stopped after 1 second)"},
        {"stopped after 35 seconds", coded(false, C::dropCachesFailed, {{"status", 9}, {"stoppedAfter", 35}}),
         "Dropping the page cache failed (status 9). (stopped after 35 seconds)"},
        {"a code of a newer helper", HelperClient::Answer{true, english, QStringLiteral("newer-outcome")},
         "The helper's English"},
        {"an older helper's two values", HelperClient::Answer{false, english}, "The helper's English"},
    };
    // outcomeText is static, so it needs neither a runner nor a helper.
    for (const Row& row : rows)
        EXPECT_EQ(MaintenanceRunner::outcomeText(row.answer).toStdString(), row.shown) << row.why;

    // An exit status is a figure like any other, in the formats locale's digits.
    const test::FormatsLocale arabic(QLocale(QLocale::Arabic, QLocale::Egypt));
    // While the formats locale is in scope, status 9 appears as the Arabic-Indic nine and status 3
    // as the Arabic-Indic three.
    EXPECT_EQ(MaintenanceRunner::outcomeText(coded(false, C::dropCachesFailed, {{"status", 9}})),
              QStringLiteral("Dropping the page cache failed (status \u0669)."));
    EXPECT_EQ(MaintenanceRunner::outcomeText(coded(false, C::maintenanceScriptsFailed, {{"status", 3}})),
              QStringLiteral("A maintenance script failed (status \u0663)."));
}

} // namespace
} // namespace qm
