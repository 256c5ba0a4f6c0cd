/*
 * Drives the cleanup page's view model end to end against real files in a temporary home. A scan
 * fills the categories, the tests edit the selection, and a clean moves the selected items to the
 * Trash. An undo restores them and starts a rescan of its own, and the Trash card is refreshed and
 * emptied. The fixture builds the model from a scanner and a Trash whose file steps pass through
 * test gates, so a test can hold a worker in the middle of a step and interleave scans, cleans,
 * restores and emptyings. A fake clock drives the undo offer's timeout, and several tests drop
 * privileges to create protected or unreadable locations.
 */
#include "app/models/CleanupViewModel.h"

#include "core/model/Formatting.h"
#include "platform/Workspace.h"
#include "support/EventLoopWait.h"
#include "support/FakeAppLocator.h"
#include "support/FakeClock.h"
#include "support/FakeWorkspace.h"
#include "support/FixtureHome.h"
#include "support/PrivilegeDrop.h"
#include "support/ScratchMount.h"
#include "support/SizeOracle.h"
#include "support/StepGate.h"
#include "support/TempTree.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace qm {
namespace {

using test::drain;
using test::settle;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Phase = CleanupViewModel::Phase;

// Reduces categories to their ids in displayed order, so one equality checks both which kinds are
// listed and their order.
std::vector<QString> idsOf(const std::vector<JunkCategory>& categories)
{
    std::vector<QString> ids;
    for (const JunkCategory& category : categories)
        ids.push_back(category.id());
    return ids;
}

// Item names of one category in displayed order, for comparing the listing of a single kind.
std::vector<QString> namesOf(const JunkCategory& category)
{
    std::vector<QString> names;
    for (const ScanItem& item : category.items)
        names.push_back(item.name);
    return names;
}

// A fixture home with the real scanner, cleaner and Trash under it, a system root without
// applications, a fake clock and a fake desktop. The scanner's and the cleaner's file access pass
// through gates a test may close.
class CleanupViewModelTest : public ::testing::Test
{
protected:
    CleanupViewModelTest()
    {
        // A held job must never keep the next one from running.
        test::widenPool();
    }

    // Teardown order matters. Both gates open first, so no worker stays blocked in a step. Then
    // the model is destroyed, and drain lets whatever is still queued finish before the fixture's
    // folders are removed.
    ~CleanupViewModelTest() override
    {
        scanGate->release();
        trashGate->release();
        model.reset();
        drain();
    }

    // `volumes` lists the volumes whose trash folders count beside the home trash (none by default).
    void make(FileSystem trashBinFiles = {}, TrashBin::MountSource volumes = {})
    {
        // An unset mount source is replaced by one that returns an empty table, so that the
        // TrashBin always has a callable source.
        if (!volumes)
            volumes = [] { return MountTable(); };
        // Built fresh on each call. The scanner reports every file step to scanGate, and the
        // cleaner's Trash reports to trashGate and then to beforeTrashStep. The last callback
        // answers the access question from `access` and counts each ask.
        model = std::make_unique<CleanupViewModel>(CleanupViewModel::Services{
            clock,
            CleanupScanner(FileSystem([gate = scanGate](FsStep step, const Path&) { gate->pass(step); }),
                           home.home(), system.root(), std::make_shared<test::FakeAppLocator>()),
            // Never the machine's own volumes and their trash folders.
            TrashBin(std::nullopt, std::move(trashBinFiles), std::move(volumes)),
            Trash(FileSystem([this, gate = trashGate](FsStep step, const Path&) {
                // The gate comes first, so a held step also delays the hook; the hook only sees a
                // step once the gate lets it through.
                gate->pass(step);
                if (beforeTrashStep)
                    beforeTrashStep(step);
            })),
            [this] {
                // Counted before the answer is read, so a test can check exactly how many times
                // the model asked, including zero.
                ++accessAsked;
                return access.load();
            },
            workspace,
        });
    }

    // Caches (preselected): big.bin and the folder com.acme.cache; logs (preselected): app.log;
    // developer caches (not preselected): the npm cache folder index-v5. Sizes far apart, so the
    // largest-first order is certain.
    void buildJunk()
    {
        // For folders the path kept is the parent, because the scanner lists the folder rather
        // than the file inside it. Hence com.acme.cache and index-v5 appear as item names.
        big = home.file(".cache/big.bin", 90'000);
        acme = home.file(".cache/com.acme.cache/data.bin", 30'000).parent_path();
        log = home.file(".npm/_logs/app.log", 9'000);
        npm = home.file(".npm/_cacache/index-v5/entry", 20'000).parent_path();
    }

    // A fatal assertion here only leaves this helper, so a test that calls it keeps running after
    // a failure and reports further mismatches.
    void scanAndSettle()
    {
        model->scan(false);
        ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; })) << "the scan never ended";
    }

    // confirmClean must switch to cleaning synchronously, before any worker runs. The helper then
    // waits for the return to results, which is when a clean's report, offer and failure note can
    // be read.
    void cleanAndSettle()
    {
        model->confirmClean();
        ASSERT_EQ(model->phase(), Phase::cleaning);
        ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; })) << "the clean never ended";
    }

    // Finds a listed item by category id and name. On a miss it records a non-fatal failure and
    // returns a default item, so the test goes on and its later checks fail visibly.
    const ScanItem& item(const QString& categoryId, const QString& name) const
    {
        for (const JunkCategory& category : model->categories()) {
            if (category.id() != categoryId)
                continue;
            for (const ScanItem& candidate : category.items) {
                if (candidate.name == name)
                    return candidate;
            }
        }
        // Static so that the returned reference stays valid after the function returns.
        static const ScanItem none;
        ADD_FAILURE() << "no item " << name.toStdString() << " in " << categoryId.toStdString();
        return none;
    }

    // Leaves exactly the named items selected.
    void selectOnly(const std::vector<std::pair<QString, QString>>& wanted)
    {
        // toggleItem flips an item's state. This only selects the wanted items because everything
        // is deselected first.
        model->selectAll(false);
        for (const auto& [categoryId, name] : wanted)
            model->toggleItem(categoryId, item(categoryId, name).id);
    }

    // The home Trash's files and info folders under the fixture's data home. Tests place entries
    // here directly and check which ones survive.
    fs::path trashFiles() const { return home.dataHome() / "Trash" / "files"; }
    fs::path trashInfo() const { return home.dataHome() / "Trash" / "info"; }
    // The Trash's folders, made ahead and given to "nobody", as a user's own Trash is theirs.
    void trashOwnedByNobody()
    {
        // Once privileges are dropped, the dropped process owns these three folders, so it may
        // move items in and delete entries, while the folders around them stay root's.
        for (const fs::path& folder : {home.dataHome() / "Trash", trashFiles(), trashInfo()}) {
            home.folder(folder);
            home.chown(folder);
        }
    }

    // A temporary home whose cache, data and tool folders are made on demand. `system` is passed
    // as the system root and is left empty.
    test::FixtureHome home;
    test::TempTree system;
    // Given to the model. Tests advance it by hand to drive the undo offer's timeout; it never
    // moves on its own.
    test::FakeClock clock;
    // Records the URLs the model asks the desktop to open or reveal.
    std::shared_ptr<test::FakeWorkspace> workspace = std::make_shared<test::FakeWorkspace>();
    // Shared pointers, so the lambdas captured into the model's file systems keep the gates alive
    // for as long as the model needs them.
    std::shared_ptr<test::StepGate> scanGate = std::make_shared<test::StepGate>();
    std::shared_ptr<test::StepGate> trashGate = std::make_shared<test::StepGate>();
    // Called on the cleaner's thread after the gate, before each step of the Trash; set it before the
    // model is made.
    std::function<void(FsStep)> beforeTrashStep;
    // Atomic because the access callback and the test thread may both touch it.
    std::atomic<bool> access{true};
    std::atomic<int> accessAsked{0};
    std::unique_ptr<CleanupViewModel> model;
    // Paths that buildJunk creates, kept for existence checks after cleans and undos.
    fs::path big, acme, log, npm;
};

TEST_F(CleanupViewModelTest, ScanSelectCleanUndoAndTheAutomaticRescan)
{
    buildJunk();
    make();
    EXPECT_EQ(model->phase(), Phase::idle);
    EXPECT_EQ(model->contentState(), QStringLiteral("idle"));
    EXPECT_EQ(model->bottomBar(), QStringLiteral("none"));

    // Each progressChanged is recorded with the values read at signal time, so the exact sequence
    // of fractions and labels is checked, duplicates included.
    std::vector<std::pair<double, QString>> reports;
    QObject::connect(model.get(), &CleanupViewModel::progressChanged,
                     [&] { reports.emplace_back(model->progress(), model->progressLabel()); });
    // scan switches to scanning synchronously, before any worker reports.
    model->scan(false);
    EXPECT_EQ(model->phase(), Phase::scanning);
    EXPECT_FALSE(model->isPostUndoRescan());
    ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; }));
    // Five kinds are scanned, so progress moves in steps of 0.2. Each kind's label is reported at
    // the fraction completed before it, the final 1.0 keeps the last label, and the Starting
    // report comes before the first kind.
    const std::vector<std::pair<double, QString>> expectedReports{
        {0.0, QStringLiteral("Starting\u2026")},
        {0.0, QStringLiteral("Scanning User Caches\u2026")},
        {0.2, QStringLiteral("Scanning Application Logs\u2026")},
        {0.4, QStringLiteral("Scanning Saved App State\u2026")},
        {0.6, QStringLiteral("Scanning Developer Caches\u2026")},
        {0.8, QStringLiteral("Scanning App Leftovers\u2026")},
        {1.0, QStringLiteral("Scanning App Leftovers\u2026")},
    };
    EXPECT_EQ(reports, expectedReports) << "every report, in order, before the result";

    // Empty, readable kinds are not listed.
    ASSERT_EQ(idsOf(model->categories()),
              (std::vector<QString>{QStringLiteral("userCaches"), QStringLiteral("logs"),
                                    QStringLiteral("developerCaches")}));
    // big.bin (90 000 bytes) comes before com.acme.cache (30 000). Index 2 is developer caches
    // because the empty saved-state and leftovers kinds were dropped.
    EXPECT_EQ(namesOf(model->categories()[0]),
              (std::vector<QString>{QStringLiteral("big.bin"), QStringLiteral("com.acme.cache")}));
    EXPECT_EQ(namesOf(model->categories()[2]), (std::vector<QString>{QStringLiteral("npm \u00b7 index-v5")}));
    // Totals are compared against allocated sizes on disk, not against the byte counts written,
    // since that is what the model's totals equal.
    const qint64 bigBytes = test::findAllocatedSize(big);
    const qint64 acmeBytes = test::findAllocatedSize(acme);
    const qint64 logBytes = test::findAllocatedSize(log);
    const qint64 npmBytes = test::findAllocatedSize(npm);
    EXPECT_EQ(model->totalBytes(), bigBytes + acmeBytes + logBytes + npmBytes);
    EXPECT_EQ(model->selectedCount(), 3) << "caches and logs come preselected, developer caches not";
    EXPECT_EQ(model->selectedBytes(), bigBytes + acmeBytes + logBytes);
    EXPECT_EQ(model->contentState(), QStringLiteral("results"));
    EXPECT_EQ(model->bottomBar(), QStringLiteral("selection"));

    // Adjust: logs off, developer caches on, then one cache item off and on again.
    QSignalSpy edits(model.get(), &CleanupViewModel::categoriesChanged);
    // The id is passed here as a QUuid and below as a string, so both forms of toggleItem are
    // exercised.
    model->toggleItem(QStringLiteral("logs"),
                      item(QStringLiteral("logs"), QStringLiteral("npm \u00B7 app.log")).id);
    model->setCategory(QStringLiteral("developerCaches"), true);
    model->toggleItem(QStringLiteral("userCaches"),
                      item(QStringLiteral("userCaches"), QStringLiteral("big.bin")).id.toString());
    EXPECT_EQ(edits.count(), 3);
    // With big.bin off, the caches category is only partly selected, and its size text shows only
    // the selected folder's bytes.
    QVariantMap caches = model->categoryList().at(0).toMap();
    EXPECT_EQ(caches.value(QStringLiteral("selectionState")).toString(), QStringLiteral("some"));
    EXPECT_EQ(caches.value(QStringLiteral("selectionSummary")).toString(),
              QStringLiteral("1 of 2 items selected"));
    EXPECT_EQ(caches.value(QStringLiteral("sizeText")).toString(), Formatting::byteCount(acmeBytes));
    model->toggleItem(QStringLiteral("userCaches"),
                      item(QStringLiteral("userCaches"), QStringLiteral("big.bin")).id);
    // Once both items are selected again, the summary drops the "of" form and just counts the
    // items.
    caches = model->categoryList().at(0).toMap();
    EXPECT_EQ(caches.value(QStringLiteral("selectionSummary")).toString(), QStringLiteral("2 items"));
    EXPECT_EQ(model->categoryList().at(1).toMap().value(QStringLiteral("selectionState")).toString(),
              QStringLiteral("none"));
    EXPECT_EQ(model->categoryList().at(2).toMap().value(QStringLiteral("selectionState")).toString(),
              QStringLiteral("all"));
    // Unknown categories and items change nothing.
    edits.clear();
    // savedState is a real kind but is not listed in this result, and UserCaches differs only in
    // case. Neither matches, so nothing changes.
    model->setCategory(QStringLiteral("savedState"), true);
    model->setCategory(QStringLiteral("UserCaches"), false);
    model->toggleItem(QStringLiteral("logs"), QStringLiteral("not-a-uuid"));
    model->toggleItem(QStringLiteral("logs"), QUuid::createUuid());
    EXPECT_EQ(edits.count(), 0);
    // Selected now are big.bin, com.acme.cache and index-v5, which is 3 items; the log is off.
    EXPECT_EQ(model->selectedCount(), 3);
    EXPECT_EQ(model->selectedBytes(), bigBytes + acmeBytes + npmBytes);
    EXPECT_EQ(model->selectedCountText(), QStringLiteral("3 items selected"));
    EXPECT_EQ(model->cleanConfirmTitle(), QStringLiteral("Move 3 items to the Trash?"));
    EXPECT_EQ(model->cleanConfirmButtonText(), QStringLiteral("Move ") +
                                                   Formatting::byteCount(bigBytes + acmeBytes + npmBytes) +
                                                   QStringLiteral(" to Trash"));

    // confirmClean starts cleaning synchronously and shows the cleaning bar until the worker
    // reports.
    model->confirmClean();
    EXPECT_EQ(model->phase(), Phase::cleaning);
    EXPECT_EQ(model->bottomBar(), QStringLiteral("cleaning"));
    ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; }));
    // symlink_status is used so that a dangling link left behind would still count as existing.
    for (const fs::path& gone : {big, acme, npm})
        EXPECT_FALSE(fs::exists(fs::symlink_status(gone))) << gone;
    EXPECT_TRUE(fs::exists(log)) << "a deselected item stays";
    // Cleaned items leave the list, and categories left empty drop out, so only the deselected
    // log's category remains.
    EXPECT_EQ(idsOf(model->categories()), (std::vector<QString>{QStringLiteral("logs")}));
    // Not everything was cleaned, because the log is still listed.
    EXPECT_FALSE(model->cleanedEverything());
    ASSERT_TRUE(model->hasUndoOffer());
    EXPECT_EQ(model->lastReport()->trashed.size(), 3u);
    EXPECT_EQ(model->undoOfferText(), QStringLiteral("Freed ") +
                                          Formatting::byteCount(bigBytes + acmeBytes + npmBytes) +
                                          QStringLiteral(" \u2014 3 items in Trash"));
    EXPECT_EQ(model->cleanCompletions(), 1);
    EXPECT_TRUE(model->failureNote().isEmpty());
    EXPECT_EQ(model->bottomBar(), QStringLiteral("undoOffer"));

    // The clean refreshed the Trash summary.
    ASSERT_TRUE(settle([&] { return model->trashCount() == 3; }));
    EXPECT_EQ(model->trashBytes(), test::findAllocatedSize(trashFiles()));
    EXPECT_EQ(model->trashSubtitle(), QStringLiteral("3 items \u00b7 ") +
                                          Formatting::byteCount(model->trashBytes()) +
                                          QStringLiteral(" \u2014 frees space permanently"));

    // undoLast switches at once to restoring and to a scan marked as post-undo, and withdraws the
    // offer before any file moves.
    model->undoLast();
    EXPECT_TRUE(model->restoring());
    EXPECT_EQ(model->phase(), Phase::scanning);
    EXPECT_TRUE(model->isPostUndoRescan());
    EXPECT_FALSE(model->hasUndoOffer());
    // generation counts scans. The first scan is 1 and the undo's rescan is 2, which tells the two
    // results apart.
    ASSERT_TRUE(settle([&] {
        return !model->restoring() && model->generation() == 2 && model->phase() == Phase::results;
    })) << "the undo is followed by a rescan of its own";
    for (const fs::path& back : {big, acme, npm, log})
        EXPECT_TRUE(fs::exists(back)) << back;
    EXPECT_TRUE(model->isPostUndoRescan());
    EXPECT_EQ(idsOf(model->categories()),
              (std::vector<QString>{QStringLiteral("userCaches"), QStringLiteral("logs"),
                                    QStringLiteral("developerCaches")}));
    ASSERT_TRUE(settle([&] { return model->trashCount() == 0; })) << "and by a Trash refresh";
}

// A sandboxed application's own cache home is offered only while it exists, so once it is in the Trash
// no scan would admit its place again: the undo is judged by the guard the clean moved it under, and
// every one comes back whole.
TEST_F(CleanupViewModelTest, SandboxedCacheHomesComeBackAfterTheirFoldersWentToTheTrash)
{
    // Three sandboxed cache homes, each holding a file whose content is checked after the undo.
    const std::vector<std::pair<fs::path, QByteArray>> files{
        {home.fileWithContent("snap/firefox/common/.cache/a/blob", "snap common"), "snap common"},
        {home.fileWithContent("snap/firefox/123/.cache/b", "snap revision"), "snap revision"},
        {home.fileWithContent(".var/app/org.example.App/cache/c", "flatpak"), "flatpak"},
    };
    // A current link to the revision folder, so that revision's cache can be reached both directly
    // and through the link.
    home.symlink("123", home.path("snap/firefox/current"));
    make();
    scanAndSettle();
    cleanAndSettle();
    ASSERT_TRUE(model->hasUndoOffer());
    // Each file's parent folder is gone, so the folder left along with its file.
    for (const auto& [file, content] : files)
        ASSERT_FALSE(fs::exists(file.parent_path())) << file;

    model->undoLast();
    ASSERT_TRUE(settle([&] { return !model->restoring() && model->phase() == Phase::results; }));
    for (const auto& [file, content] : files) {
        // Reading the content, not just checking existence, shows that each file came back to its
        // own place.
        QFile back(QString::fromStdString(file.native()));
        ASSERT_TRUE(back.open(QIODevice::ReadOnly)) << file;
        EXPECT_EQ(back.readAll(), content) << file;
    }
    EXPECT_TRUE(model->failureNote().isEmpty()) << model->failureNote().toStdString();
    EXPECT_FALSE(model->hasUndoOffer()) << "nothing left on offer";
}

// The volume that holds the caches turns read-only while an undo moves them back: the rescan shows
// what came back, the note says what could not and why, and that stays on offer for the offer's own
// 15 seconds; a second undo, once the volume is writable again, puts it back.
TEST_F(CleanupViewModelTest, WhatAnUndoCouldNotPutBackIsWordedAndStaysOnOffer)
{
    // A tmpfs over the cache home gives a volume that can be made read-only in the middle of an
    // undo. The test is skipped where such a mount can't be made.
    const test::ScratchMount volume = test::ScratchMount::tmpfs(home.cacheHome());
    QM_SKIP_UNLESS_SCRATCH_MOUNTED(volume);
    const fs::path one = home.file(".cache/one.bin", 30'000);
    const fs::path two = home.file(".cache/two.bin", 20'000);
    const fs::path three = home.file(".cache/three.bin", 10'000);
    // Atomic because beforeTrashStep reads it on the cleaner's thread while the test thread sets
    // it.
    std::atomic<bool> undoing{false};
    int moves = 0;
    // The hook only counts moves while `undoing` is set, so the clean's own moves don't count.
    beforeTrashStep = [&](FsStep step) {
        // Just before the second move back, after the last cleaned (the smallest) came back.
        if (undoing && step == FsStep::Move && ++moves == 2) {
            ASSERT_TRUE(volume.setReadOnly(true));
        }
    };
    make();
    scanAndSettle();
    cleanAndSettle();
    ASSERT_TRUE(model->hasUndoOffer());
    ASSERT_EQ(model->lastReport()->trashed.size(), 3u);
    // trashed lists the largest first, so one (30 000) and two (20 000) lead. The undo moves three
    // back first; the second move finds the volume read-only, so two and one stay in the Trash and
    // the offer shrinks to their bytes.
    const qint64 oneBytes = model->lastReport()->trashed[0].bytes;
    const qint64 twoBytes = model->lastReport()->trashed[1].bytes;

    undoing = true;
    model->undoLast();
    ASSERT_TRUE(settle([&] { return !model->restoring() && model->phase() == Phase::results; }));
    EXPECT_TRUE(fs::exists(three));
    EXPECT_FALSE(fs::exists(two));
    EXPECT_EQ(model->failureNote(), QStringLiteral("2 of 3 items couldn't be put back \u2014 the volume is "
                                                   "read-only. They are still in the Trash."));
    ASSERT_TRUE(model->hasUndoOffer()) << "what is still in the Trash stays on offer";
    EXPECT_EQ(model->undoOfferText(), QStringLiteral("Freed ") + Formatting::byteCount(oneBytes + twoBytes) +
                                          QStringLiteral(" \u2014 2 items in Trash"));
    // At 14 s the offer is still short of its 15 s limit, so it stays open.
    clock.advance(14s);
    EXPECT_TRUE(model->hasUndoOffer());

    undoing = false;
    ASSERT_TRUE(volume.setReadOnly(false));
    // The second undo restores only what is still on offer, that is one and two.
    model->undoLast();
    ASSERT_TRUE(settle([&] { return !model->restoring() && model->phase() == Phase::results; }));
    for (const fs::path& back : {one, two, three})
        EXPECT_TRUE(fs::exists(back)) << back;
    EXPECT_FALSE(model->hasUndoOffer());
}

TEST_F(CleanupViewModelTest, TwoCleansTenSecondsApartAreUndoneTogether)
{
    buildJunk();
    make();
    scanAndSettle();
    // Each clean selects a single item, so the merged report can be checked item by item.
    selectOnly({{QStringLiteral("userCaches"), QStringLiteral("big.bin")}});
    cleanAndSettle();
    ASSERT_TRUE(model->hasUndoOffer());

    // At 10 s, still within the window, a second clean joins the same offer. Its report lists both
    // items, the first clean's item first.
    clock.advance(10s);
    ASSERT_TRUE(model->hasUndoOffer());
    selectOnly({{QStringLiteral("logs"), QStringLiteral("npm \u00B7 app.log")}});
    cleanAndSettle();
    ASSERT_TRUE(model->hasUndoOffer());
    ASSERT_EQ(model->lastReport()->trashed.size(), 2u);
    EXPECT_EQ(model->lastReport()->trashed[0].original, big);
    EXPECT_EQ(model->lastReport()->trashed[1].original, log);
    // right(16) keeps the tail "2 items in Trash" and skips the freed size in front of it.
    EXPECT_EQ(model->undoOfferText().right(16), QStringLiteral("2 items in Trash"));

    // The first offer's timer falls due at 15 s and must not close the offer the second clean renewed.
    clock.advance(10s);
    ASSERT_TRUE(model->hasUndoOffer());

    model->undoLast();
    ASSERT_TRUE(settle([&] { return !model->restoring() && model->phase() == Phase::results; }));
    EXPECT_TRUE(fs::exists(big));
    EXPECT_TRUE(fs::exists(log));
}

TEST_F(CleanupViewModelTest, TheOfferClosesFifteenSecondsAfterTheCleanOrWhenDismissedOrRescanned)
{
    buildJunk();
    make();
    scanAndSettle();

    selectOnly({{QStringLiteral("userCaches"), QStringLiteral("big.bin")}});
    cleanAndSettle();
    // 14 999 ms is one millisecond short of the limit; the offer closes exactly at 15 000 ms.
    clock.advance(14'999ms);
    EXPECT_TRUE(model->hasUndoOffer());
    clock.advance(1ms);
    EXPECT_FALSE(model->hasUndoOffer()) << "15 s after the clean";
    EXPECT_TRUE(model->undoOfferText().isEmpty());

    selectOnly({{QStringLiteral("logs"), QStringLiteral("npm \u00B7 app.log")}});
    cleanAndSettle();
    ASSERT_TRUE(model->hasUndoOffer());
    // dismissUndo withdraws the offer at once and puts nothing back.
    model->dismissUndo();
    EXPECT_FALSE(model->hasUndoOffer());
    EXPECT_FALSE(fs::exists(log)) << "dismissing leaves the items in the Trash";

    selectOnly({{QStringLiteral("userCaches"), QStringLiteral("com.acme.cache")}});
    cleanAndSettle();
    ASSERT_TRUE(model->hasUndoOffer());
    // scan closes the offer synchronously, before the scan's own result arrives.
    model->scan(false);
    EXPECT_FALSE(model->hasUndoOffer()) << "a new scan closes the offer at once";
}

TEST_F(CleanupViewModelTest, AnEmptyResultAndCleaningEverything)
{
    // No junk is created, so the first scan finds nothing at all.
    make();
    scanAndSettle();
    EXPECT_TRUE(model->categories().empty());
    EXPECT_TRUE(model->isEmptyResult());
    EXPECT_EQ(model->contentState(), QStringLiteral("empty"));
    EXPECT_EQ(model->foundText(), QStringLiteral("0 KB found"));

    // Scanning again from results on the same model works; it doesn't need to start from idle.
    home.file(".cache/only.bin", 5'000);
    scanAndSettle();
    ASSERT_EQ(idsOf(model->categories()), (std::vector<QString>{QStringLiteral("userCaches")}));
    cleanAndSettle();
    EXPECT_TRUE(model->categories().empty());
    // An empty list after a clean reads as cleanedAll, not as an empty result, and the undo offer
    // still shows.
    EXPECT_TRUE(model->cleanedEverything());
    EXPECT_TRUE(model->didCleanEverything());
    EXPECT_FALSE(model->isEmptyResult());
    EXPECT_EQ(model->contentState(), QStringLiteral("cleanedAll"));
    EXPECT_EQ(model->bottomBar(), QStringLiteral("undoOffer"));
    // A new scan clears the cleaned-everything state synchronously.
    model->scan(false);
    EXPECT_FALSE(model->cleanedEverything());
}

TEST_F(CleanupViewModelTest, AnIncompleteKindWithoutItemsStaysListed)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    home.file(".cache/only.bin", 5'000);
    home.file(".npm/_logs/hidden.log", 5'000);
    // The folder is root's with mode 0700, so once privileges are dropped it can't be read and the
    // logs kind can't be completed.
    home.chmod(home.path(".npm/_logs"), 0700);
    make();
    {
        test::DroppedPrivileges dropped;
        scanAndSettle();
        drain();
    }
    ASSERT_EQ(idsOf(model->categories()),
              (std::vector<QString>{QStringLiteral("userCaches"), QStringLiteral("logs")}))
        << "the dropped process still found the readable cache";
    // The unreadable kind stays listed, flagged incomplete, with zero items and a size of 0 KB, so
    // the result is not treated as empty.
    const QVariantMap logs = model->categoryList().at(1).toMap();
    EXPECT_TRUE(logs.value(QStringLiteral("incomplete")).toBool());
    EXPECT_EQ(logs.value(QStringLiteral("count")).toLongLong(), 0);
    EXPECT_EQ(logs.value(QStringLiteral("selectionSummary")).toString(), QStringLiteral("0 items"));
    EXPECT_EQ(logs.value(QStringLiteral("sizeText")).toString(), QStringLiteral("0 KB"));
    EXPECT_FALSE(model->isEmptyResult());
    EXPECT_EQ(model->contentState(), QStringLiteral("results"));
}

TEST_F(CleanupViewModelTest, AReplacedScansLateProgressAndResultAreDropped)
{
    buildJunk();
    make();
    // Arming on List holds the first scan at its first folder listing.
    scanGate->arm(FsStep::List);
    model->scan(false);
    ASSERT_TRUE(settle([&] { return scanGate->holding(); })) << "the first scan never listed a root";

    // The second scan replaces the held one and is numbered generation 2; it is not held because
    // the gate holds only one step.
    model->scan(false);
    EXPECT_EQ(model->generation(), 2);
    ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; }));
    std::vector<QUuid> shownIds;
    for (const JunkCategory& category : model->categories()) {
        for (const ScanItem& scanned : category.items)
            shownIds.push_back(scanned.id);
    }
    // Four items: big.bin, com.acme.cache, the log and index-v5.
    ASSERT_EQ(shownIds.size(), 4u);

    // The first scan now runs on to its end and posts its last report and its result.
    QSignalSpy progress(model.get(), &CleanupViewModel::progressChanged);
    QSignalSpy categories(model.get(), &CleanupViewModel::categoriesChanged);
    // The first scan is released only after the second has finished, so its late progress and
    // result must be ignored.
    scanGate->release();
    drain();
    EXPECT_EQ(progress.count(), 0);
    EXPECT_EQ(categories.count(), 0);
    std::vector<QUuid> idsAfter;
    for (const JunkCategory& category : model->categories()) {
        for (const ScanItem& scanned : category.items)
            idsAfter.push_back(scanned.id);
    }
    EXPECT_EQ(idsAfter, shownIds) << "items of the newer scan, not of the older one";
    EXPECT_EQ(model->phase(), Phase::results);
    // Progress stays at the newer scan's 1.0.
    EXPECT_DOUBLE_EQ(model->progress(), 1.0);
}

TEST_F(CleanupViewModelTest, CancellingTheFirstScanReturnsToIdle)
{
    buildJunk();
    make();
    scanGate->arm(FsStep::List);
    model->scan(false);
    ASSERT_TRUE(settle([&] { return scanGate->holding(); }));

    // Cancelling a first scan returns straight to idle, synchronously.
    model->cancelScan();
    EXPECT_EQ(model->phase(), Phase::idle);
    EXPECT_EQ(model->contentState(), QStringLiteral("idle"));
    // The spies are attached after the cancel, so any late emission from the released scan shows
    // up in their counts.
    QSignalSpy progress(model.get(), &CleanupViewModel::progressChanged);
    QSignalSpy phase(model.get(), &CleanupViewModel::phaseChanged);
    scanGate->release();
    drain();
    EXPECT_EQ(model->phase(), Phase::idle) << "the cancelled scan's result is discarded";
    EXPECT_TRUE(model->categories().empty());
    EXPECT_EQ(progress.count(), 0);
    EXPECT_EQ(phase.count(), 0);
}

TEST_F(CleanupViewModelTest, WhileCleaningScanAndCancelChangeNothing)
{
    buildJunk();
    make();
    scanAndSettle();
    // Holds the clean at its first move into the Trash.
    trashGate->arm(FsStep::Move);
    model->confirmClean();
    ASSERT_TRUE(settle([&] { return trashGate->holding(); }));

    // scan, cancelScan and a second confirmClean are all ignored while cleaning: the phase stays
    // cleaning and the generation stays 1.
    model->scan(false);
    model->cancelScan();
    model->confirmClean();
    EXPECT_EQ(model->phase(), Phase::cleaning);
    EXPECT_EQ(model->generation(), 1);

    trashGate->release();
    ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; }));
    EXPECT_EQ(model->lastReport()->trashed.size(), 3u) << "one clean, not two";
}

TEST_F(CleanupViewModelTest, AScanEndingDuringACleanLeavesThePageCleaning)
{
    buildJunk();
    // An entry already in the home Trash, which has to survive because emptying is refused during
    // a clean.
    const fs::path kept = home.file(trashFiles() / "kept.txt", 3'000);
    make();
    scanAndSettle();
    // The summary now knows of that one entry before anything is cleaned.
    model->refreshTrash();
    ASSERT_TRUE(settle([&] { return model->trashCount() == 1; }));

    // A rescan is held before it lists anything; a clean of what is still on screen starts meanwhile
    // and is held before its first move.
    scanGate->arm(FsStep::List);
    model->scan(false);
    ASSERT_TRUE(settle([&] { return scanGate->holding(); }));
    trashGate->arm(FsStep::Move);
    model->confirmClean();
    ASSERT_EQ(model->phase(), Phase::cleaning);
    ASSERT_TRUE(settle([&] { return trashGate->holding(); }));

    // The rescan's arrival is detected through categoriesChanged, because the phase must stay
    // cleaning and so can't be used.
    QSignalSpy landed(model.get(), &CleanupViewModel::categoriesChanged);
    scanGate->release();
    ASSERT_TRUE(settle([&] { return landed.count() > 0; })) << "the rescan never ended";
    EXPECT_EQ(model->phase(), Phase::cleaning) << "the clean is still moving items";
    // Emptying is refused while a clean runs, so emptyingTrash stays false.
    model->confirmEmptyTrash();
    EXPECT_FALSE(model->emptyingTrash());
    // A second confirmClean during the running clean is ignored as well.
    model->confirmClean();

    trashGate->release();
    ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; }));
    drain();
    EXPECT_TRUE(fs::exists(kept)) << "nothing in the Trash was deleted while the clean ran";
    ASSERT_TRUE(model->hasUndoOffer());
    EXPECT_EQ(model->lastReport()->trashed.size(), 3u) << "one clean, not two";
    EXPECT_TRUE(model->failureNote().isEmpty());
    // The rescan saw all four items. The clean's three are taken out of it, which leaves developer
    // caches, the kind that is not preselected.
    EXPECT_EQ(idsOf(model->categories()), (std::vector<QString>{QStringLiteral("developerCaches")}))
        << "the rescan's categories without what the clean moved";
}

TEST_F(CleanupViewModelTest, EmptyingIsRefusedWhileAnUndoRestores)
{
    buildJunk();
    const fs::path kept = home.file(trashFiles() / "kept.txt", 3'000);
    make();
    scanAndSettle();
    cleanAndSettle();
    // Four entries: the kept one plus the clean's three, big.bin, com.acme.cache and the log.
    ASSERT_TRUE(settle([&] { return model->trashCount() == 4; }));

    // Holds the restore at its first move back out of the Trash.
    trashGate->arm(FsStep::Move);
    model->undoLast();
    ASSERT_TRUE(settle([&] { return trashGate->holding(); })) << "the restore never started moving";
    EXPECT_TRUE(model->restoring());
    // Both the request and the confirm are refused during a restore: no confirm is shown and no
    // emptying starts.
    model->requestEmptyTrash();
    model->confirmEmptyTrash();
    EXPECT_FALSE(model->emptyingTrash());

    trashGate->release();
    ASSERT_TRUE(settle([&] { return !model->restoring() && model->phase() == Phase::results; }));
    drain();
    // The refused request leaves no pending confirm behind once the restore is over.
    EXPECT_FALSE(model->showEmptyConfirm());
    EXPECT_TRUE(model->emptyResultNote().isEmpty());
    for (const fs::path& back : {big, acme, log})
        EXPECT_TRUE(fs::exists(back)) << back;
    EXPECT_TRUE(fs::exists(kept)) << "nothing in the Trash was deleted";

    // Once the restore is over, the same two calls empty the Trash.
    const qint64 keptBytes = test::findAllocatedSize(kept);
    // The confirm appears asynchronously. By then the count is 1, because the three restored
    // entries have left the Trash.
    model->requestEmptyTrash();
    ASSERT_TRUE(settle([&] { return model->showEmptyConfirm(); }));
    EXPECT_EQ(model->trashCount(), 1);
    model->confirmEmptyTrash();
    EXPECT_TRUE(model->emptyingTrash());
    ASSERT_TRUE(settle([&] { return !model->emptyingTrash(); }));
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_EQ(model->emptyResultNote(), QStringLiteral("Trash emptied \u2014 ") +
                                            Formatting::byteCount(keptBytes) + QStringLiteral(" reclaimed"));
}

TEST_F(CleanupViewModelTest, FailureNoteForSeveralGenericFailures)
{
    buildJunk();
    make();
    scanAndSettle();
    // Gone between the scan and the clean.
    for (const fs::path& gone : {big, acme, log})
        fs::remove_all(gone);
    cleanAndSettle();

    // Three failures: the note counts them all but details only the first, big.bin, with its
    // system error text.
    EXPECT_EQ(model->failureNote(), QStringLiteral("3 items couldn't be moved to the Trash.\n"
                                                   "big.bin: No such file or directory"));
    EXPECT_FALSE(model->failureNeedsFullDiskAccess());
    EXPECT_EQ(accessAsked, 0) << "only a protected location asks about access";
    EXPECT_FALSE(model->hasUndoOffer());
    // A clean with no success counts as no completion and makes no offer.
    EXPECT_EQ(model->cleanCompletions(), 0);
    EXPECT_EQ(model->selectedCount(), 3) << "failed items stay listed and selected";
    // setFailureNote lets the page clear the note.
    model->setFailureNote(QString());
    EXPECT_TRUE(model->failureNote().isEmpty());
}

TEST_F(CleanupViewModelTest, FailureNoteForAProtectedItemWithAndWithoutFullDiskAccess)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    // The cache home stays root's, so nobody may move its children out; the npm logs folder and the Trash are
    // nobody's own, so the positive control moves.
    home.file(".cache/locked.bin", 5'000);
    // Reassigned to this test's own log, whose folder is handed to nobody on the next line.
    log = home.file(".npm/_logs/app.log", 9'000);
    home.chown(home.path(".npm/_logs"));
    trashOwnedByNobody();
    make();
    scanAndSettle();

    // One row per access answer. The granted row gets only the protected-location note; the denied
    // row also gets advice about folder permissions.
    struct Row
    {
        bool granted;
        QString note;
    };
    const QString protectedNote =
        QStringLiteral("1 item couldn't be moved to the Trash automatically: locked.bin. "
                       "It lives in a protected location.");
    const Row rows[] = {
        {true, protectedNote},
        {false,
         protectedNote + QStringLiteral(" Quillmere can only remove what your user may change: fixing "
                                        "that folder's permissions lets it remove items like this for you "
                                        "next time.")},
    };
    // locked.bin fails to move; the log is the positive control that does move.
    selectOnly({{QStringLiteral("userCaches"), QStringLiteral("locked.bin")},
                {QStringLiteral("logs"), QStringLiteral("npm \u00B7 app.log")}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.granted ? "access granted" : "access off");
        // The callback reads `access` when the failure is judged, so each row's answer applies to
        // its own clean.
        access = row.granted;
        // Cleared on each pass, so each row checks a note its own clean wrote.
        model->setFailureNote(QString());
        {
            test::DroppedPrivileges dropped;
            cleanAndSettle();
            drain();
        }
        EXPECT_EQ(model->failureNote(), row.note);
        EXPECT_EQ(model->failureNeedsFullDiskAccess(), !row.granted);
        // After the first row the log is gone, so in both rows only locked.bin remains selected.
        EXPECT_EQ(model->selectedCount(), 1) << "the protected item stays, selected";
    }
    // Asked once per clean, because each clean has one failure in a protected location.
    EXPECT_EQ(accessAsked, 2);
    EXPECT_FALSE(fs::exists(log)) << "the dropped process moved what it may move";
    EXPECT_TRUE(fs::exists(home.path(".cache/locked.bin")));
}

TEST_F(CleanupViewModelTest, ACompleteEmptyingIsWordedWithItsSize)
{
    make();
    struct Row
    {
        qint64 size;
    };
    // A zero-byte entry and a 5 000-byte entry. Even the empty one counts as one item, and the
    // note states its allocated size.
    for (const Row row : {Row{0}, Row{5'000}}) {
        SCOPED_TRACE(row.size);
        const fs::path entry = home.file(trashFiles() / "old.bin", row.size);
        // The matching metadata entry, so the check below shows that emptying removes both halves.
        const fs::path info = home.fileWithContent(trashInfo() / "old.bin.trashinfo", "[Trash Info]\n");
        const qint64 bytes = test::findAllocatedSize(entry);
        model->refreshTrash();
        ASSERT_TRUE(settle([&] { return model->trashCount() == 1; }));
        EXPECT_EQ(model->trashSubtitle(), QStringLiteral("1 item \u00b7 ") + Formatting::byteCount(bytes) +
                                              QStringLiteral(" \u2014 frees space permanently"));

        model->requestEmptyTrash();
        ASSERT_TRUE(settle([&] { return model->showEmptyConfirm(); }));
        EXPECT_EQ(model->emptyConfirmTitle(), QStringLiteral("Permanently delete 1 item in the Trash?"));
        EXPECT_EQ(model->emptyConfirmButtonText(),
                  QStringLiteral("Empty Trash (") + Formatting::byteCount(bytes) + QStringLiteral(")"));
        // The confirm is hidden first, which shows that confirmEmptyTrash empties on its own
        // without the dialog being open.
        model->setShowEmptyConfirm(false);
        model->confirmEmptyTrash();
        ASSERT_TRUE(settle([&] { return !model->emptyingTrash(); }));
        drain();
        const QString note = QStringLiteral("Trash emptied \u2014 ") + Formatting::byteCount(bytes) +
                             QStringLiteral(" reclaimed");
        EXPECT_EQ(model->emptyResultNote(), note);
        EXPECT_EQ(model->trashSubtitle(), note) << "the note stays while the Trash stays empty";
        EXPECT_FALSE(fs::exists(entry));
        EXPECT_FALSE(fs::exists(info));
    }

    // Once the Trash fills again, a complete emptying's note goes.
    home.file(trashFiles() / "new.bin", 100);
    model->refreshTrash();
    ASSERT_TRUE(settle([&] { return model->trashCount() == 1; }));
    EXPECT_TRUE(model->emptyResultNote().isEmpty());
}

TEST_F(CleanupViewModelTest, APartialEmptyingIsWordedAndItsNoteStays)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    trashOwnedByNobody();
    make();
    struct Row
    {
        int removable;
        int stuckTotal;
        QString before; // the note's text before and after the size of what was removed
        QString after;
    };
    const Row rows[] = {
        {1, 1, QStringLiteral("Emptied 1 item ("), QStringLiteral("); 1 couldn't be removed")},
        {2, 2, QStringLiteral("Emptied 2 items ("), QStringLiteral("); 2 couldn't be removed")},
    };
    // Numbers the loose entries across rows, so names never collide with the entries left from
    // earlier rows.
    int made = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.removable);
        qint64 removableBytes = 0;
        std::vector<fs::path> removable;
        for (int i = 0; i < row.removable; ++i) {
            // Each loose entry is handed to nobody, so the dropped process may delete it.
            const fs::path entry = home.file(trashFiles() / ("loose" + std::to_string(made++)), 6'000);
            home.chown(entry);
            removableBytes += test::findAllocatedSize(entry);
            removable.push_back(entry);
        }
        // A folder of root's: nobody cannot delete what is inside it.
        const fs::path stuck =
            home.file(trashFiles() / ("stuck" + std::to_string(row.stuckTotal)) / "inner", 100);
        {
            // Measured as nobody too: the Trash counts only for the user whose own it is.
            test::DroppedPrivileges dropped;
            model->refreshTrash();
            ASSERT_TRUE(settle([&] { return model->trashCount() == row.removable + row.stuckTotal; }));
            ASSERT_TRUE(FileSystem().list(trashFiles()).ok()) << "the dropped process reads the Trash";
            // No request comes first; confirm alone starts the emptying.
            model->confirmEmptyTrash();
            ASSERT_TRUE(model->emptyingTrash());
            ASSERT_TRUE(settle([&] { return !model->emptyingTrash(); }));
            drain();
        }
        const QString note = row.before + Formatting::byteCount(removableBytes) + row.after;
        EXPECT_EQ(model->emptyResultNote(), note);
        EXPECT_EQ(model->trashCount(), row.stuckTotal) << "the summary after the emptying";
        EXPECT_EQ(model->trashSubtitle(), note) << "the note survives the summary while items are left";
        for (const fs::path& entry : removable)
            EXPECT_FALSE(fs::exists(entry)) << entry;
        EXPECT_TRUE(fs::exists(stuck));
    }
}

TEST_F(CleanupViewModelTest, AnEmptyingThatCannotListTheTrashSaysNothingWasRemoved)
{
    const fs::path entry = home.file(trashFiles() / "old.bin", 4'000);
    // Shared, so the lambda copied into the TrashBin's file system sees the flag. exchange(false)
    // lets the rename fire only once.
    const auto armed = std::make_shared<std::atomic<bool>>(false);
    const fs::path moved = home.dataHome() / "Trash" / "files.moved";
    // Just before the emptying lists the folder, it is taken away.
    make(FileSystem([armed, files = trashFiles(), moved](FsStep step, const Path& path) {
        std::error_code error;
        if (step == FsStep::List && path == files && armed->exchange(false))
            fs::rename(files, moved, error);
    }));
    // The flag is still off, so this refresh lists normally and counts the entry.
    model->refreshTrash();
    ASSERT_TRUE(settle([&] { return model->trashCount() == 1; }));

    *armed = true;
    model->confirmEmptyTrash();
    ASSERT_TRUE(settle([&] { return !model->emptyingTrash(); }));
    drain();
    EXPECT_EQ(model->emptyResultNote(),
              QStringLiteral("Couldn't read the Trash \u2014 nothing was removed."));
    // The entry survives under the moved folder, so the failed listing deleted nothing.
    EXPECT_TRUE(fs::exists(moved / "old.bin")) << entry;
}

TEST_F(CleanupViewModelTest, AVolumeTrashThatCannotBeListedDoesNotHideWhatWasEmptied)
{
    const fs::path entry = home.file(trashFiles() / "old.bin", 4'000);
    const qint64 entryBytes = test::findAllocatedSize(entry);
    // A volume whose trash holds a `files` link, which is never listed.
    test::TempTree volume;
    // A per-user trash folder named with the effective uid at the volume's root, as volume trash
    // folders are named.
    const fs::path volumeTrash = volume.folder(".Trash-" + std::to_string(::geteuid()));
    volume.symlink(volume.folder("elsewhere"), volumeTrash / "files");
    // A single mountinfo line that names the temporary tree as a mount point, so the TrashBin
    // looks there for a volume trash.
    const QByteArray mountinfo =
        "7 1 0:99 / " + QByteArray::fromStdString(volume.root().native()) + " rw - ext4 /dev/x rw\n";
    make({}, [mountinfo] { return MountTable::parse(mountinfo); });
    model->refreshTrash();
    ASSERT_TRUE(settle([&] { return model->trashCount() == 1; }));

    model->confirmEmptyTrash();
    ASSERT_TRUE(settle([&] { return !model->emptyingTrash(); }));
    drain();
    // The unreadable volume trash does not turn a complete emptying of the home Trash into a
    // failure note.
    EXPECT_EQ(model->emptyResultNote(), QStringLiteral("Trash emptied \u2014 ") +
                                            Formatting::byteCount(entryBytes) + QStringLiteral(" reclaimed"));
    EXPECT_FALSE(fs::exists(entry));
}

// A volume's trash folder that cannot be listed may hold anything: the Trash card says so rather than
// calling the Trash empty, with or without entries in the folders that were read.
TEST_F(CleanupViewModelTest, TheTrashCardSaysWhenAVolumesTrashCouldNotBeRead)
{
    test::TempTree volume;
    const fs::path volumeTrash = volume.folder(".Trash-" + std::to_string(::geteuid()));
    const QByteArray mountinfo =
        "7 1 0:99 / " + QByteArray::fromStdString(volume.root().native()) + " rw - ext4 /dev/x rw\n";
    make({}, [mountinfo] { return MountTable::parse(mountinfo); });
    model->refreshTrash();
    // A volume trash that exists but is empty still reads as empty.
    ASSERT_TRUE(settle([&] {
        return model->trashSubtitle() == QStringLiteral("Empty \u2014 nothing to reclaim");
    })) << "a readable volume's empty trash";

    // A `files` link is never listed.
    volume.symlink(volume.folder("elsewhere"), volumeTrash / "files");
    model->refreshTrash();
    // listingFailed is set for the unreadable volume trash even though no entries were found
    // anywhere.
    ASSERT_TRUE(settle([&] { return model->trash().listingFailed; }));
    EXPECT_EQ(model->trashSubtitle(), QStringLiteral("Some trash folders on other disks couldn't be read."));

    const fs::path entry = home.file(trashFiles() / "old.bin", 4'000);
    model->refreshTrash();
    ASSERT_TRUE(settle([&] { return model->trashCount() == 1; }));
    // The count of the readable home entry and the notice about the unreadable volume appear
    // together.
    EXPECT_EQ(model->trashSubtitle(),
              QStringLiteral("1 item \u00b7 ") + Formatting::byteCount(test::findAllocatedSize(entry)) +
                  QStringLiteral(" \u2014 frees space permanently. Some trash folders on "
                                 "other disks couldn't be read."));
}

TEST_F(CleanupViewModelTest, ARestrictedTrashIsNeverEmptied)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    const fs::path entry = home.file(trashFiles() / "old.bin", 4'000);
    // The files folder is root's with mode 0700: readable now as root, unreadable after the drop.
    home.chmod(trashFiles(), 0700);
    make();
    model->refreshTrash();
    ASSERT_TRUE(settle([&] { return model->trashCount() == 1; })) << "readable before the drop";
    // The trash folder becomes nobody's own, its `files/` stays root's.
    home.chown(home.dataHome() / "Trash");
    {
        test::DroppedPrivileges dropped;
        ASSERT_TRUE(FileSystem().list(home.home()).ok()) << "the dropped process reads the home folder";
        model->refreshTrash();
        // Once the dropped process refreshes and can't read files/, the model marks the Trash as
        // restricted.
        ASSERT_TRUE(settle([&] { return model->trashRestricted(); }));
        // Neither the request nor the confirm works on a restricted Trash.
        model->requestEmptyTrash();
        drain();
        EXPECT_FALSE(model->showEmptyConfirm());
        model->confirmEmptyTrash();
        EXPECT_FALSE(model->emptyingTrash());
        drain();
    }
    // The count is 0 yet trashIsEmpty is false, because an unreadable Trash is not reported as
    // empty.
    EXPECT_EQ(model->trashCount(), 0);
    EXPECT_FALSE(model->trashIsEmpty());
    EXPECT_EQ(
        model->trashSubtitle(),
        QStringLiteral("Quillmere may not read the Trash to empty it \u2014 open it in your file manager"));
    EXPECT_TRUE(fs::exists(entry));
}

TEST_F(CleanupViewModelTest, RevealOpensTheHomeTrashFolder)
{
    make();
    // The home Trash's files folder is opened as a file URL, not revealed inside its parent.
    model->revealTrashInFileManager();
    ASSERT_EQ(workspace->opened().size(), 1u);
    EXPECT_EQ(workspace->opened()[0], Workspace::fileUrl(trashFiles()));
    // The URL converts back to exactly the files folder's path.
    EXPECT_EQ(workspace->opened()[0].toLocalFile(), QString::fromStdString(trashFiles().native()));
    EXPECT_TRUE(workspace->revealed().empty());
}

} // namespace
} // namespace qm
