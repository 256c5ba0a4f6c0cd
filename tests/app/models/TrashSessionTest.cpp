/*
 * Drives TrashSession through cleans and undos with scripted work, waiting on the event loop until
 * each result is applied. Items a clean's work moves join one record, which expires a set window
 * after its last recording and carries the joined guard scopes of its cleans. An undo takes the
 * whole record at once and runs its work in the thread pool. Items that stay in the Trash come
 * back as a remainder with its own window, ahead of any record made meanwhile. ThreadGate holds a
 * work function mid-run so tests can act in between, and FakeTrashUndo plays a Trash with limited
 * room.
 */
#include "app/models/TrashSession.h"

#include "app/models/RestoreTracker.h"
#include "support/EventLoopWait.h"
#include "support/FakeClock.h"
#include "support/ThreadGate.h"

#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace qm {
namespace {

// The scope the session's record carries, which its undo is judged by; empty without a record.
UndoScope scopeOf(const TrashSession& session)
{
    // Falls back to a default UndoScope when the session holds no record.
    return session.report() ? session.report()->scope : UndoScope{};
}

using namespace std::chrono_literals;
using test::FakeClock;
using test::settle;

TrashedItem trashed(const char* original)
{
    // Each call makes a fresh random id, which is how the tests tell items apart, even when two
    // share an original path.
    return TrashedItem{QUuid::createUuid(), original, "/t/x", 1, std::nullopt, {}};
}

CleanReport movedOne(const char* original)
{
    CleanReport report;
    report.trashed = {trashed(original)};
    return report;
}

// Runs a clean whose work hands back `report` (moved under a guard of `scope`) and waits for it to be
// applied; returns `current`.
std::optional<bool> cleanWith(TrashSession& session, CleanReport report, GuardScope scope = {})
{
    std::optional<bool> current;
    // The scope is moved into the report before the work lambda copies the report by value.
    report.scope = UndoScope(std::move(scope));
    session.clean([report] { return report; },
                  [&current](const CleanReport&, bool isCurrent) { current = isCurrent; });
    // clean() marks the session as cleaning before it returns, and the mark clears once the
    // applied step has run.
    EXPECT_TRUE(session.cleaning());
    // Waits until the applied callback has stored the current flag.
    EXPECT_TRUE(settle([&] { return current.has_value(); }));
    EXPECT_FALSE(session.cleaning());
    return current;
}

TEST(TrashSession, MergedRecordKeepsEarlierItemsAndTheLatestFailuresWithDetails)
{
    CleanReport earlier;
    earlier.trashed = {TrashedItem{QUuid::createUuid(), "/h/a", "/t/a", 1, std::nullopt, {}}};
    CleanReport latest;
    latest.failures = {QStringLiteral("b: gone")};
    latest.failureDetails = {CleanFailure{}};
    // Keeps the earlier record's items but takes the latest clean's failures and their details;
    // with no earlier record there is nothing to merge into, so the result is nullopt.
    const std::optional<CleanReport> merged = TrashSession::merged(earlier, latest);
    ASSERT_TRUE(merged.has_value());
    EXPECT_EQ(merged->trashed, earlier.trashed);
    EXPECT_EQ(merged->failures, latest.failures);
    EXPECT_EQ(merged->failureDetails.size(), 1u);
    EXPECT_FALSE(TrashSession::merged(std::nullopt, latest).has_value());
}

TEST(TrashSession, CleansJoinTheRecordWhichExpiresAWindowAfterItsLastRecording)
{
    FakeClock clock;
    TrashSession session(nullptr);
    // A 15-second window measured on the fake clock, so the test moves time by hand.
    session.expireAfter(clock, 15s);
    QSignalSpy completions(&session, &TrashSession::cleanCompletionsChanged);

    EXPECT_EQ(cleanWith(session, movedOne("/h/a")), true);
    clock.advance(10s);
    // At 10 s the second clean joins the record and restarts the window, so it now ends at 25 s
    // rather than 15 s.
    EXPECT_EQ(cleanWith(session, movedOne("/h/b")), true);
    ASSERT_TRUE(session.hasReport());
    EXPECT_EQ(session.report()->trashed.size(), 2u) << "a clean while the record stands joins it";
    EXPECT_EQ(session.cleanCompletions(), 2);
    EXPECT_EQ(completions.count(), 2);

    // At 20 s the record stands, though the first clean's window would have ended at 15 s; at 25 s
    // it is gone.
    clock.advance(10s);
    EXPECT_TRUE(session.hasReport()) << "the first recording's expiry no longer applies";
    clock.advance(5s);
    EXPECT_FALSE(session.hasReport());

    // An empty clean leaves no record and doesn't raise cleanCompletions, which stays at 2.
    EXPECT_EQ(cleanWith(session, CleanReport{}), true);
    EXPECT_FALSE(session.hasReport()) << "a clean that moved nothing records nothing";
    EXPECT_EQ(session.cleanCompletions(), 2);
}

TEST(TrashSession, AResultIsCurrentOnlyWhileNoGenerationStartedSinceItsWork)
{
    TrashSession session(nullptr);
    std::optional<bool> current;
    session.clean([] { return movedOne("/h/a"); },
                  [&current](const CleanReport&, bool isCurrent) { current = isCurrent; });
    // advance() starts generation 1 while the clean from generation 0 is still running, so its
    // applied step is told it is not current.
    EXPECT_EQ(session.advance(), 1);
    ASSERT_TRUE(settle([&] { return current.has_value(); }));
    EXPECT_FALSE(*current);
    EXPECT_TRUE(session.hasReport()) << "a stale clean still joins the record";
}

TEST(TrashSession, AnUndoTakesTheRecordAndHoldsTheSharedTrackerUntilItIsApplied)
{
    RestoreTracker tracker;
    TrashSession session(&tracker);
    // Without a record undo() returns false and never calls applied.
    EXPECT_FALSE(session.undo([](const CleanReport&) { return UndoResult{}; },
                              [](const UndoResult&, bool) { ADD_FAILURE() << "nothing to undo"; }));

    cleanWith(session, movedOne("/h/a"));
    // While the Trash is being emptied an undo is refused.
    tracker.setEmptyingTrash(true);
    EXPECT_FALSE(session.canUndo()) << "an emptying would delete what comes back";
    tracker.setEmptyingTrash(false);
    ASSERT_TRUE(session.canUndo());

    std::optional<qint64> given;
    std::optional<bool> restoringWhenApplied;
    ASSERT_TRUE(session.undo(
        [](const CleanReport& report) {
            // The first field is the restored count, one per item in the record, so applied
            // receives 1.
            return UndoResult{qint64(report.trashed.size()), 0, 1};
        },
        [&](const UndoResult& result, bool) {
            given = result.restored;
            restoringWhenApplied = session.restoring();
        }));
    // The undo takes the record when it starts. The session and the shared tracker both report
    // restoring, and no second undo is offered until this one is applied.
    EXPECT_FALSE(session.hasReport());
    EXPECT_TRUE(session.restoring());
    EXPECT_TRUE(tracker.anyRestoring());
    EXPECT_FALSE(session.canUndo());
    ASSERT_TRUE(settle([&] { return given.has_value(); }));
    EXPECT_EQ(*given, 1);
    // restoring() is already false when applied runs, and the tracker is released by then.
    EXPECT_EQ(restoringWhenApplied, false);
    EXPECT_FALSE(tracker.anyRestoring());
}

// A Trash as an undo meets it: it puts back the first `room` items it is given and fails the rest
// with `error`, leaving them where they lie; `room` grows back between undos as space or write access
// does. What it was given and what it put back are recorded.
struct FakeTrashUndo
{
    // Any errno works; the tests use ENOSPC and EROFS, both of which leave the item in the Trash.
    int error = ENOSPC;
    std::size_t room = 0;
    std::vector<std::vector<QUuid>> given{};
    std::vector<QUuid> restored{};

    // The returned work captures this, so the FakeTrashUndo must outlive every work taken from it.
    TrashSession::UndoWork work()
    {
        return [this](const CleanReport& report) {
            UndoResult result;
            result.total = qint64(report.trashed.size());
            // Each call adds one list holding the ids it was given, so given.size() counts the
            // undos that ran.
            std::vector<QUuid>& ids = given.emplace_back();
            for (const TrashedItem& item : report.trashed) {
                ids.push_back(item.id);
                // Room is used up across items and across calls: with room 1, the first item of
                // the first undo comes back and every later item fails until room is raised.
                if (room > 0) {
                    --room;
                    ++result.restored;
                    restored.push_back(item.id);
                } else {
                    // Failed items are reported as still in the Trash, with the posix error.
                    result.notRestored.push_back(
                        NotRestored{item, NotRestored::State::inTrash, Error::posix(error)});
                }
            }
            return result;
        };
    }
};

CleanReport moved(std::initializer_list<const char*> originals)
{
    CleanReport report;
    for (const char* original : originals)
        report.trashed.push_back(trashed(original));
    return report;
}

std::vector<QUuid> idsOf(const std::vector<TrashedItem>& items)
{
    std::vector<QUuid> ids;
    for (const TrashedItem& item : items)
        ids.push_back(item.id);
    return ids;
}

// Runs an undo and waits for it to be applied; returns the result `applied` was given.
std::optional<UndoResult> undoWith(TrashSession& session, TrashSession::UndoWork work)
{
    std::optional<UndoResult> given;
    // undo() must accept, since the session needs a record; otherwise the wait fails and an empty
    // optional is returned.
    EXPECT_TRUE(session.undo(std::move(work), [&given](const UndoResult& result, bool) { given = result; }));
    EXPECT_TRUE(settle([&] { return given.has_value(); }));
    return given;
}

TEST(TrashSession, WhatAnUndoLeftInTheTrashStaysOnOfferUntilASecondUndoPutsItBack)
{
    // Both errors must leave the unrestored items on offer.
    for (const int error : {ENOSPC, EROFS}) {
        SCOPED_TRACE(error);
        FakeClock clock;
        TrashSession session(nullptr);
        session.expireAfter(clock, 15s);
        const CleanReport report = moved({"/h/a", "/h/b", "/h/c", "/h/d"});
        cleanWith(session, report);
        FakeTrashUndo trash{error, 1};

        clock.advance(10s);
        // At 10 s with room 1, item a comes back and b, c and d stay, so stillInTrash() is 3 and
        // the record becomes those three.
        const std::optional<UndoResult> first = undoWith(session, trash.work());
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->stillInTrash(), 3);
        ASSERT_TRUE(session.hasReport()) << "the items still in the Trash stay on offer";
        EXPECT_EQ(idsOf(session.report()->trashed),
                  idsOf({report.trashed.begin() + 1, report.trashed.end()}));
        EXPECT_TRUE(session.canUndo());
        EXPECT_FALSE(session.restoring());

        // At 20 s the remainder still stands: its window began at the undo at 10 s, so it ends at
        // 25 s.
        clock.advance(10s);
        EXPECT_TRUE(session.hasReport()) << "the remainder's offer runs its own window";
        // Room 3 is exactly enough for b, c and d, and it is all used, leaving room 0.
        trash.room = 3;
        undoWith(session, trash.work());
        ASSERT_EQ(trash.given.size(), 2u);
        EXPECT_EQ(trash.given[1], idsOf({report.trashed.begin() + 1, report.trashed.end()}))
            << "the second undo takes exactly what the first left";
        EXPECT_EQ(trash.restored, idsOf(report.trashed));
        EXPECT_FALSE(session.hasReport());

        // With room now 0, the undo of e restores nothing. Its remainder opens a fresh 15-second
        // window, which the next advance closes.
        cleanWith(session, moved({"/h/e"}));
        undoWith(session, trash.work());
        ASSERT_TRUE(session.hasReport());
        clock.advance(15s);
        EXPECT_FALSE(session.hasReport()) << "and it closes when that window ends";
    }
}

TEST(TrashSession, TheRemainderOutlastsARescanInTheUndosOwnStepButNotAWithdrawalWhileItRan)
{
    struct Row
    {
        const char* what;
        // Done by the module, either while the undo runs or in its applied step.
        bool whileRunning;
        bool offered;
    };
    const Row rows[] = {
        {"the undo's own rescan withdraws in its applied step", false, true},
        {"a new scan withdrew the offer while the undo ran", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TrashSession session(nullptr);
        cleanWith(session, moved({"/h/a", "/h/b"}));
        test::ThreadGate gate;
        // The gate is armed, so the work blocks at pass() until release(), and holding() turns
        // true once it is waiting.
        gate.arm();
        FakeTrashUndo trash{EROFS, 1};
        bool applied = false;
        ASSERT_TRUE(session.undo(
            [&gate, work = trash.work()](const CleanReport& report) {
                gate.pass();
                return work(report);
            },
            [&](const UndoResult&, bool) {
                applied = true;
                // A withdraw from inside the applied step does not drop the remainder, which is
                // still offered afterwards.
                if (!row.whileRunning)
                    session.withdraw();
            }));
        ASSERT_TRUE(settle([&] { return gate.holding(); }));
        if (row.whileRunning) {
            // A new generation and a withdraw while the work is held: the remainder that arrives
            // afterwards is not offered.
            session.advance();
            session.withdraw();
        }
        gate.release();
        ASSERT_TRUE(settle([&] { return applied; }));
        EXPECT_EQ(session.hasReport(), row.offered);
    }
}

TEST(TrashSession, ARecordMadeWhileTheUndoRanJoinsBehindTheRemainder)
{
    // The clean runs while the undo is held, which a pool of one thread (one processor) would keep it
    // from.
    test::widenPool();
    TrashSession session(nullptr);
    const CleanReport first = moved({"/h/a", "/h/b"});
    cleanWith(session, first);
    test::ThreadGate gate;
    gate.arm();
    FakeTrashUndo trash{ENOSPC, 1};
    bool applied = false;
    ASSERT_TRUE(session.undo(
        [&gate, work = trash.work()](const CleanReport& report) {
            gate.pass();
            return work(report);
        },
        [&applied](const UndoResult&, bool) { applied = true; }));
    ASSERT_TRUE(settle([&] { return gate.holding(); }));
    const CleanReport meanwhile = moved({"/h/c"});
    // The clean finishes while the undo is held, so a new record holds c alone, since the undo
    // took the earlier one.
    cleanWith(session, meanwhile);
    gate.release();
    ASSERT_TRUE(settle([&] { return applied; }));
    ASSERT_TRUE(session.hasReport());
    // After release, the remainder b comes first, followed by the record made meanwhile.
    EXPECT_EQ(idsOf(session.report()->trashed),
              (std::vector<QUuid>{first.trashed[1].id, meanwhile.trashed[0].id}));
}

TEST(TrashSession, TheRemainderHoldsOnlyTheRecordsItemsStillInTheTrash)
{
    const CleanReport report = moved({"/h/a", "/h/b", "/h/c", "/h/d"});
    UndoResult result{1, 1, 4};
    // One item per state, plus one the record never held. Only item d, which is still in the
    // Trash, stays on offer.
    result.notRestored = {
        NotRestored{report.trashed[1], NotRestored::State::placeTaken, Error::posix(EEXIST)},
        NotRestored{report.trashed[2], NotRestored::State::gone, Error::posix(ENOENT)},
        NotRestored{report.trashed[3], NotRestored::State::inTrash, Error::posix(ENOSPC)},
        NotRestored{trashed("/elsewhere"), NotRestored::State::inTrash, Error::posix(ENOSPC)},
    };
    const std::optional<CleanReport> remainder = TrashSession::remainderOf(report, result);
    ASSERT_TRUE(remainder.has_value());
    EXPECT_EQ(idsOf(remainder->trashed), (std::vector<QUuid>{report.trashed[3].id}))
        << "neither a skipped nor a gone item, nor one the record never held";
    // With every item restored and none left behind, there is no remainder.
    EXPECT_FALSE(TrashSession::remainderOf(report, UndoResult{4, 0, 4}).has_value());
}

// What a screen reader hears once an undo ends: how many items came back and their size, the items
// that stayed behind not counted.
TEST(TrashSession, TheRestoredNoteSaysWhatCameBack)
{
    CleanReport report = moved({"/h/a", "/h/b", "/h/c"});
    // 1.0 + 0.3 + 2.0 MB makes 3.3 MB when all three come back; without the third, 1.3 MB.
    report.trashed[0].bytes = 1'000'000;
    report.trashed[1].bytes = 300'000;
    report.trashed[2].bytes = 2'000'000;
    UndoResult oneLeft{2, 0, 3};
    oneLeft.notRestored = {NotRestored{report.trashed[2], NotRestored::State::inTrash, Error::posix(ENOSPC)}};
    const struct
    {
        const char* what;
        UndoResult result;
        const char* heard;
    } cases[] = {
        {"all came back", UndoResult{3, 0, 3}, "Put back 3 items from the Trash (3.3 MB)"},
        {"one stayed in the Trash", oneLeft, "Put back 2 items from the Trash (1.3 MB)"},
        {"counted, without which stayed", UndoResult{1, 0, 3}, "Put back 1 item from the Trash"},
        {"none came back", UndoResult{0, 0, 3}, "Nothing came back from the Trash"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrashSession::restoredNoteOf(report, c.result).toStdString(), c.heard) << c.what;

    // Cleared while an undo runs, set before the module applies its end.
    TrashSession session(nullptr);
    // The session's record holds the three items with the sizes set above.
    cleanWith(session, report);
    QString heardWhenApplied;
    bool applied = false;
    ASSERT_TRUE(session.undo(
        [](const CleanReport&) {
            return UndoResult{3, 0, 3};
        },
        [&](const UndoResult&, bool) {
            heardWhenApplied = session.restoredNote();
            applied = true;
        }));
    // Cleared as soon as undo() starts, before the work has run.
    EXPECT_TRUE(session.restoredNote().isEmpty());
    ASSERT_TRUE(settle([&] { return applied; }));
    EXPECT_EQ(heardWhenApplied.toStdString(), "Put back 3 items from the Trash (3.3 MB)");
}

TEST(TrashSession, CleansStartedOneBesideAnotherAreCleaningUntilTheLastIsApplied)
{
    // The second clean runs while the first is held, which a pool of one thread (one processor) would
    // keep it from.
    test::widenPool();
    TrashSession session(nullptr);
    QSignalSpy changed(&session, &TrashSession::cleaningChanged);
    test::ThreadGate first;
    test::ThreadGate second;
    int applied = 0;
    // Each clean is held at its gate before the next one starts, so both are running together.
    for (test::ThreadGate* gate : {&first, &second}) {
        gate->arm();
        session.clean(
            [gate] {
                gate->pass();
                return movedOne("/h/a");
            },
            [&applied](const CleanReport&, bool) { ++applied; });
        ASSERT_TRUE(settle([gate] { return gate->holding(); }));
    }
    EXPECT_TRUE(session.cleaning());
    // Releasing the second clean first shows that the session stays cleaning until the last clean
    // still running is applied, not the first.
    second.release();
    ASSERT_TRUE(settle([&] { return applied == 1; }));
    EXPECT_TRUE(session.cleaning()) << "the first clean still runs";
    first.release();
    ASSERT_TRUE(settle([&] { return applied == 2; }));
    EXPECT_FALSE(session.cleaning());
    EXPECT_EQ(changed.count(), 2) << "announced as it started and as it ended";
}

// The scope of the guards a record's cleans moved under (roots, items and link mode) stays exactly as
// long as the record; scopes of one link mode join, another mode is kept beside them.
TEST(TrashSession, TheGuardScopeJoinsItsRecordAndGoesWithIt)
{
    // Scopes a and b share a link mode and join, path by path. The links scope names
    // FinalLink::asEntry, a different mode, so it is kept as a separate entry.
    const GuardScope a{{"/h/A"}, {"/h/.a"}};
    const GuardScope b{{"/h/B"}, {}};
    const GuardScope links{{"/h/L"}, {}, FinalLink::asEntry};
    struct Row
    {
        const char* how;
        std::function<void(TrashSession&, FakeClock&)> drop;
    };
    const Row rows[] = {
        {"withdrawn", [](TrashSession& session, FakeClock&) { session.withdraw(); }},
        {"expired", [](TrashSession&, FakeClock& clock) { clock.advance(15s); }},
        {"replaced by nothing", [](TrashSession& session, FakeClock&) { session.record(std::nullopt); }},
        {"undone whole",
         [](TrashSession& session, FakeClock&) {
             FakeTrashUndo trash{ENOSPC, 10};
             undoWith(session, trash.work());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        FakeClock clock;
        TrashSession session(nullptr);
        session.expireAfter(clock, 15s);
        // Each pass starts a new session, so each way of dropping the record is tried on the same
        // joined scope.
        cleanWith(session, movedOne("/h/A/x"), a);
        EXPECT_EQ(scopeOf(session), UndoScope(a));
        cleanWith(session, CleanReport{}, b);
        EXPECT_EQ(scopeOf(session), UndoScope(a)) << "a clean that moved nothing widens nothing";
        cleanWith(session, movedOne("/h/B/y"), b);
        // b's second clean adds no path twice, and the links scope sits after the joined one, in
        // the order first seen.
        cleanWith(session, movedOne("/h/L/l"), links);
        cleanWith(session, movedOne("/h/B/z"), b);
        UndoScope joined;
        joined.scopes = {GuardScope{{"/h/A", "/h/B"}, {"/h/.a"}}, links};
        EXPECT_EQ(scopeOf(session), joined) << "each path once, in order, and the link mode kept";

        // Whichever way the record ends, its scope ends with it, and the next clean starts from
        // its own scope alone.
        row.drop(session, clock);
        EXPECT_FALSE(session.hasReport());
        EXPECT_TRUE(scopeOf(session).empty());
        cleanWith(session, movedOne("/h/c"));
        EXPECT_TRUE(scopeOf(session).empty()) << "a later record inherited a dropped one's widening";
    }
    TrashSession session(nullptr);
    CleanReport given;
    given.scope = UndoScope(a);
    // record() keeps the scope that comes with the report it is given.
    session.record(given);
    EXPECT_EQ(scopeOf(session), UndoScope(a)) << "a record given with its scope";
}

TEST(TrashSession, AnUndoIsHandedItsRecordsScopeAndWhatItLeftKeepsIt)
{
    // The clean that joins runs while the undo is held, which a pool of one thread (one processor)
    // would keep it from.
    test::widenPool();
    const GuardScope a{{"/h/A"}, {"/h/.a"}};
    const GuardScope c{{"/h/C"}, {}};
    TrashSession session(nullptr);
    cleanWith(session, moved({"/h/A/a", "/h/A/b"}), a);
    test::ThreadGate gate;
    gate.arm();
    FakeTrashUndo trash{ENOSPC, 1};
    std::optional<UndoScope> given;
    bool applied = false;
    ASSERT_TRUE(session.undo(
        [&gate, &given, work = trash.work()](const CleanReport& report) {
            given = report.scope;
            gate.pass();
            return work(report);
        },
        [&applied](const UndoResult&, bool) { applied = true; }));
    // The scope leaves the session with the record as soon as the undo takes it.
    EXPECT_TRUE(scopeOf(session).empty()) << "taken with the record";
    ASSERT_TRUE(settle([&] { return gate.holding(); }));
    cleanWith(session, movedOne("/h/C/c"), c);
    gate.release();
    ASSERT_TRUE(settle([&] { return applied; }));
    // The work received the record's own scope.
    EXPECT_EQ(given, UndoScope(a));
    ASSERT_TRUE(session.hasReport());
    EXPECT_EQ(session.report()->trashed.size(), 2u) << "what stayed in the Trash, then the newer record";
    // The remainder keeps scope a, and the clean made meanwhile joins c into it.
    EXPECT_EQ(scopeOf(session), UndoScope(GuardScope{{"/h/A", "/h/C"}, {"/h/.a"}}));
}

TEST(TrashSession, AShownFailureIsAnnouncedAgainWhileASetNoteOnlyOnChange)
{
    TrashSession session(nullptr);
    QSignalSpy changed(&session, &TrashSession::failureNoteChanged);
    session.showFailure(QStringLiteral("a"));
    // showFailure announces every call, even with the same text twice.
    session.showFailure(QStringLiteral("a"));
    EXPECT_EQ(changed.count(), 2);
    // setFailureNote announces only a change: the same "a" is silent, clearing it is not.
    session.setFailureNote(QStringLiteral("a"));
    EXPECT_EQ(changed.count(), 2);
    session.setFailureNote(QString());
    EXPECT_EQ(changed.count(), 3);

    CleanReport failed;
    failed.failures = {QStringLiteral("b: busy")};
    failed.failureDetails = {CleanFailure{}};
    // The note gives the failure count, then each failure on its own line.
    session.showCleanFailures(failed, [] { return true; });
    EXPECT_EQ(session.failureNote(), QStringLiteral("1 item couldn't be moved to the Trash.\nb: busy"));
    // A report with no failures leaves the count at 4, the fourth being the failure shown just
    // above.
    session.showCleanFailures(CleanReport{}, [] { return true; });
    EXPECT_EQ(changed.count(), 4) << "a report without failures shows nothing";
}

} // namespace
} // namespace qm
