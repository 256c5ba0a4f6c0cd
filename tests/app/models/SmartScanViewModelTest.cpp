/*
 * Tests for the Smart Scan page's model, run against a fixture home with the real scanner, cleaner
 * and Trash, a fake clock and a switchable Full Disk Access answer. Each test calls `make` to
 * build the model, sometimes with a scan function that replaces what the scanner returns. It then
 * drives the model through `scanAndSettle` and `cleanAndSettle`, which spin the event loop until
 * the pool job ends. Step gates on the scanner's, the Trash's and the Cleanup page's file access
 * can hold a job mid-step, so a test can act while that job is still running. The Cleanup page's
 * model shares the same restore tracker, which is how the refusals between the two pages are
 * checked.
 */
#include "app/models/SmartScanViewModel.h"

#include "app/models/CleanupViewModel.h"
#include "core/cleaning/MountTable.h"
#include "core/cleaning/TrashBin.h"
#include "core/model/Formatting.h"
#include "support/EventLoopWait.h"
#include "support/FakeAppLocator.h"
#include "support/FakeClock.h"
#include "support/FixtureHome.h"
#include "support/FormatsLocale.h"
#include "support/InstalledCatalogue.h"
#include "support/PrivilegeDrop.h"
#include "support/SizeOracle.h"
#include "support/StepGate.h"
#include "support/TempTree.h"

#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <ostream>
#include <utility>

namespace qm {

// Failures print the two parts as text.
void PrintTo(const SmartScanViewModel::FoundComponents& parts, std::ostream* out)
{
    *out << '{' << parts.value.toStdString() << ", " << parts.unit.toStdString() << '}';
}

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Phase = SmartScanViewModel::Phase;
using test::drain;
using test::settle;
using test::spin;

// Keeps the model's order, so a single comparison checks both which categories are listed and
// their order.
std::vector<QString> idsOf(const std::vector<JunkCategory>& categories)
{
    std::vector<QString> ids;
    for (const JunkCategory& category : categories)
        ids.push_back(category.id());
    return ids;
}

// Takes the native path bytes, not decoded text, so names that are not UTF-8 still compare
// exactly.
std::vector<std::string> pathsOf(const JunkCategory& category)
{
    std::vector<std::string> paths;
    for (const ScanItem& item : category.items)
        paths.push_back(item.url.native());
    return paths;
}

// A file that cannot be opened yields a marker instead of an empty array, so a missing file never
// matches empty expected content.
QByteArray contentOf(const fs::path& file)
{
    QFile f(QString::fromStdString(file.native()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Each call makes a fresh id, and the path does not exist on disk. Such items are only used by the
// injected scan functions, whose results are never cleaned.
ScanItem fakeItem(const QString& name, qint64 bytes, bool selected)
{
    return ScanItem{
        QUuid::createUuid(), Path("/nowhere") / name.toStdString(), name, bytes, std::nullopt, selected};
}

// A fixture home with the real scanner, cleaner and Trash under it, a fake clock, a fake Full Disk
// Access probe and a restore tracker the test owns. The scanner's and the Trash's file access pass
// through gates a test may close.
class SmartScanViewModelTest : public ::testing::Test
{
protected:
    SmartScanViewModelTest()
    {
        // A held job must never keep the next one from running.
        test::widenPool();
    }

    // Every gate is released before the models go, so a job held at a gate can run to its end.
    // Otherwise the final drain would wait on a job that never finishes.
    ~SmartScanViewModelTest() override
    {
        scanGate->release();
        trashGate->release();
        emptyGate->release();
        model.reset();
        cleanup.reset();
        drain();
    }

    // With no scan function given, the model uses the real scanner over the fixture home, as the
    // tests built on `buildJunk` show.
    void make(SmartScanViewModel::ScanFunction scan = {})
    {
        SmartScanViewModel::Services services{clock};
        // The gate is captured by shared pointer, so the hook stays valid on a pool thread even
        // while the job outlives the call that started it.
        services.scanner =
            CleanupScanner(FileSystem([gate = scanGate](FsStep step, const Path&) { gate->pass(step); }),
                           home.home(), system.root(), std::make_shared<test::FakeAppLocator>());
        services.trash =
            Trash(FileSystem([gate = trashGate](FsStep step, const Path&) { gate->pass(step); }));
        // The flag is read at every probe, so a test may flip it between calls. The model probes
        // at creation and again at each scan.
        services.fullDiskAccess = [this] { return access.load(); };
        // Shared with the Cleanup page's model, so an undo on one page and an emptying on the
        // other see each other.
        services.restoreTracker = &tracker;
        services.scan = std::move(scan);
        model = std::make_unique<SmartScanViewModel>(std::move(services));
    }

    // The Cleanup page's model on the same home, Trash and tracker; its emptying passes `emptyGate`.
    void makeCleanup()
    {
        // This model's scanner is not gated and its access answer is always granted. Only its
        // Trash emptying passes a gate, so a test can hold an emptying mid-removal.
        cleanup = std::make_unique<CleanupViewModel>(CleanupViewModel::Services{
            clock,
            CleanupScanner(FileSystem(), home.home(), system.root(),
                           std::make_shared<test::FakeAppLocator>()),
            TrashBin(std::nullopt,
                     FileSystem([gate = emptyGate](FsStep step, const Path&) { gate->pass(step); }),
                     [] { return MountTable(); }),
            Trash(),
            [] { return true; },
            nullptr,
            &tracker,
        });
    }

    // Caches: big.bin and the folder com.acme.cache; logs: app.log; saved state: nothing. Sizes far
    // apart, so the largest-first order is certain; contents differ, so a restore is checked byte for
    // byte.
    void buildJunk()
    {
        // Roughly 90,000, 30,000 and 9,000 bytes, so the caches category lists big.bin before the
        // acme folder.
        big = home.fileWithContent(".cache/big.bin", QByteArray(90'000, 'b') + "end of big");
        // The item is the folder, not data.bin, so `acme` holds the parent path.
        acme = home.fileWithContent(".cache/com.acme.cache/data.bin", QByteArray(30'000, 'a') + "acme")
                   .parent_path();
        log = home.fileWithContent(".npm/_logs/app.log", QByteArray(9'000, 'l') + "log tail");
        // An empty saved-state folder is readable but holds nothing, so the scan reports that kind
        // without listing it.
        home.folder(".local/state");
    }

    // An ASSERT inside a void helper only returns from the helper, so the calling test continues
    // after a failure here.
    void scanAndSettle()
    {
        model->scan();
        ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; })) << "the scan never ended";
    }

    void cleanAndSettle()
    {
        model->confirmClean();
        // The clean must already be marked as running before the event loop turns, because the
        // tests that follow rely on refusals while it runs.
        ASSERT_TRUE(model->isCleaning());
        ASSERT_TRUE(settle([&] { return !model->isCleaning(); })) << "the clean never ended";
    }

    fs::path trashFiles() const { return home.dataHome() / "Trash" / "files"; }
    // The Trash's folders, made ahead and given to "nobody", as a user's own Trash is theirs.
    void trashOwnedByNobody()
    {
        // Creating the folders ahead lets them be handed over; with privileges dropped, only
        // folders owned by "nobody" let the process put items into the Trash.
        for (const fs::path& folder :
             {home.dataHome() / "Trash", trashFiles(), home.dataHome() / "Trash" / "info"}) {
            home.folder(folder);
            home.chown(folder);
        }
    }

    test::FixtureHome home;
    test::TempTree system;
    test::FakeClock clock;
    RestoreTracker tracker;
    // Each gate lets steps through until a test arms it for one kind of step.
    std::shared_ptr<test::StepGate> scanGate = std::make_shared<test::StepGate>();
    std::shared_ptr<test::StepGate> trashGate = std::make_shared<test::StepGate>();
    std::shared_ptr<test::StepGate> emptyGate = std::make_shared<test::StepGate>();
    // Atomic because the probe may read it from a pool thread while the test writes it.
    std::atomic<bool> access{true};
    std::unique_ptr<SmartScanViewModel> model;
    std::unique_ptr<CleanupViewModel> cleanup;
    // Set by `buildJunk`, or reassigned by a test that builds its own files.
    fs::path big, acme, log;
};

TEST_F(SmartScanViewModelTest, AScanReportsItsProgressInOrderAndListsTheKindsWithItems)
{
    buildJunk();
    // Off at creation, so the first check shows that the constructor probed.
    access = false;
    make();
    EXPECT_EQ(model->phase(), Phase::idle);
    EXPECT_FALSE(model->fullDiskAccessGranted()) << "probed at creation";

    access = true;
    std::vector<double> reports;
    QObject::connect(model.get(), &SmartScanViewModel::scanProgressChanged,
                     [&] { reports.push_back(model->scanProgress()); });
    model->scan();
    EXPECT_EQ(model->phase(), Phase::scanning);
    // The first scan of a model is generation 1, and every later accepted scan adds one.
    EXPECT_EQ(model->generation(), 1);
    EXPECT_TRUE(model->fullDiskAccessGranted()) << "probed again by the scan";
    ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; }));
    // Three kinds give a reset to 0, then the fraction done before each kind (0, 1/3, 2/3), then
    // 1.0 at the end: five reports.
    const std::vector<double> expected{0.0, 0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0};
    ASSERT_EQ(reports.size(), expected.size()) << "the reset, then one report per kind and the end";
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(reports[i], expected[i]) << "report " << i;

    // Saved state is empty and readable: not listed.
    ASSERT_EQ(idsOf(model->categories()),
              (std::vector<QString>{QStringLiteral("userCaches"), QStringLiteral("logs")}));
    EXPECT_EQ(pathsOf(model->categories()[0]), (std::vector<std::string>{big.native(), acme.native()}));
    // Totals use allocated size on disk, not content length, so the expected figures come from the
    // same measure.
    const qint64 bigBytes = test::findAllocatedSize(big);
    const qint64 acmeBytes = test::findAllocatedSize(acme);
    const qint64 logBytes = test::findAllocatedSize(log);
    EXPECT_EQ(model->totalBytes(), bigBytes + acmeBytes + logBytes);
    EXPECT_EQ(model->totalItems(), 3);
    EXPECT_EQ(model->selectedCount(), 3) << "every item comes preselected";
    EXPECT_EQ(model->selectedBytes(), model->totalBytes());
    // What the category card reads.
    const QVariantMap caches = model->categoryList().at(0).toMap();
    EXPECT_EQ(caches.value(QStringLiteral("kind")).toString(), QStringLiteral("userCaches"));
    EXPECT_EQ(caches.value(QStringLiteral("items")).toList().size(), 2);
    EXPECT_FALSE(caches.value(QStringLiteral("incomplete")).toBool());
}

TEST_F(SmartScanViewModelTest, ASecondScanDropsTheFirstScansLateProgressAndResult)
{
    buildJunk();
    make();
    // Holds the first scan at its first folder listing, with its result not yet built.
    scanGate->arm(FsStep::List);
    model->scan();
    ASSERT_TRUE(settle([&] { return scanGate->holding(); })) << "the first scan never listed a folder";

    // The second scan reaches results while the first is still held, so the armed gate stops only
    // that one step.
    model->scan();
    EXPECT_EQ(model->generation(), 2);
    ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; }));
    std::vector<QUuid> shownIds;
    for (const JunkCategory& category : model->categories()) {
        for (const ScanItem& item : category.items)
            shownIds.push_back(item.id);
    }
    ASSERT_EQ(shownIds.size(), 3u);

    // The first scan now runs on and posts its last report (1.0 after a stop too) and its result.
    QSignalSpy progress(model.get(), &SmartScanViewModel::scanProgressChanged);
    QSignalSpy categories(model.get(), &SmartScanViewModel::categoriesChanged);
    scanGate->release();
    // The drain lets the older job finish and its queued posts run; both counts staying at zero
    // show they were dropped as stale.
    drain();
    EXPECT_EQ(progress.count(), 0);
    EXPECT_EQ(categories.count(), 0);
    EXPECT_EQ(model->phase(), Phase::results);
    EXPECT_DOUBLE_EQ(model->scanProgress(), 1.0);
    std::vector<QUuid> idsAfter;
    for (const JunkCategory& category : model->categories()) {
        for (const ScanItem& item : category.items)
            idsAfter.push_back(item.id);
    }
    EXPECT_EQ(idsAfter, shownIds) << "items of the newer scan, not of the older one";
}

TEST_F(SmartScanViewModelTest, AnUnreadableKindStaysAsAnEmptyIncompleteCategoryAlsoAfterAClean)
{
    // Dropping privileges needs a process that can do so; elsewhere the test is skipped.
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    const fs::path only = home.file(".cache/only.bin", 5'000);
    home.file(".npm/_logs/hidden.log", 5'000);
    // With mode 0700 and root as owner, the logs folder cannot be read once privileges are
    // dropped, so that kind comes back incomplete.
    home.chmod(home.path(".npm/_logs"), 0700);
    make();
    {
        test::DroppedPrivileges dropped;
        scanAndSettle();
        // The drain stays inside the scope, so every job the scan started runs unprivileged before
        // privileges return.
        drain();
    }
    ASSERT_EQ(idsOf(model->categories()),
              (std::vector<QString>{QStringLiteral("userCaches"), QStringLiteral("logs")}))
        << "the dropped process still found the readable cache";
    EXPECT_TRUE(model->categories()[1].items.empty());
    EXPECT_TRUE(model->categories()[1].incomplete);

    // The readable cache goes, which empties userCaches and removes it from the list, while the
    // incomplete logs category stays.
    cleanAndSettle();
    EXPECT_FALSE(fs::exists(only));
    ASSERT_EQ(idsOf(model->categories()), (std::vector<QString>{QStringLiteral("logs")}));
    EXPECT_TRUE(model->categories()[0].incomplete);
    EXPECT_FALSE(model->cleanedEverything()) << "an incomplete category is still shown";
    EXPECT_FALSE(model->didCleanEverything());
}

TEST_F(SmartScanViewModelTest, ACleanMovesTheSelectionToTheTrashAndCleaningEverythingSaysSo)
{
    buildJunk();
    make();
    scanAndSettle();
    // Deselects the one log, which leaves the two cache items selected.
    model->toggleCategory(QStringLiteral("logs"));
    ASSERT_EQ(model->selectedCount(), 2);

    QSignalSpy completions(model.get(), &SmartScanViewModel::cleanCompletionsChanged);
    cleanAndSettle();
    for (const fs::path& gone : {big, acme})
        EXPECT_FALSE(fs::exists(fs::symlink_status(gone))) << gone;
    EXPECT_TRUE(fs::exists(trashFiles() / "big.bin"));
    EXPECT_TRUE(fs::exists(trashFiles() / "com.acme.cache" / "data.bin"));
    EXPECT_TRUE(fs::exists(log)) << "a deselected item stays";
    EXPECT_EQ(idsOf(model->categories()), (std::vector<QString>{QStringLiteral("logs")}));
    EXPECT_EQ(model->cleanCompletions(), 1);
    EXPECT_EQ(completions.count(), 1);
    EXPECT_FALSE(model->cleanedEverything());
    EXPECT_EQ(model->phase(), Phase::results) << "a clean leaves the phase alone";
    ASSERT_TRUE(model->hasLastReport());
    EXPECT_EQ(model->lastReportCount(), 2);
    // The freed figure is the formatted sum of the bytes of what actually reached the Trash.
    EXPECT_EQ(model->lastReportFreed(), Formatting::byteCount(model->lastReport()->trashed[0].bytes +
                                                              model->lastReport()->trashed[1].bytes));
    EXPECT_TRUE(model->failureNote().isEmpty());

    model->toggleCategory(QStringLiteral("logs"));
    cleanAndSettle();
    EXPECT_FALSE(fs::exists(log));
    EXPECT_TRUE(model->categories().empty());
    EXPECT_EQ(model->cleanCompletions(), 2);
    EXPECT_TRUE(model->cleanedEverything());
    EXPECT_TRUE(model->didCleanEverything());
    // Nothing is left, and zero bytes still shows a figure and a unit.
    EXPECT_EQ(model->foundComponents(), (SmartScanViewModel::FoundComponents{"0", "KB"}));

    model->scan();
    // A new scan starts right away, and the flag is already cleared before it ends.
    EXPECT_FALSE(model->cleanedEverything()) << "reset by the next scan";
    EXPECT_FALSE(model->hasLastReport());
}

TEST_F(SmartScanViewModelTest, ACleanWhereEveryItemFailsChangesNothingAndItsItemsStaySelected)
{
    buildJunk();
    make();
    scanAndSettle();
    // Gone between the scan and the clean.
    for (const fs::path& gone : {big, acme, log})
        fs::remove_all(gone);
    cleanAndSettle();

    // A clean that moves nothing does not count as a completion and leaves no undo offer.
    EXPECT_EQ(model->cleanCompletions(), 0);
    EXPECT_FALSE(model->cleanedEverything());
    EXPECT_FALSE(model->hasLastReport()) << "no offer without a moved item";
    EXPECT_EQ(model->selectedCount(), 3) << "failed items stay listed and selected";
    // The count covers all three failures, but only the first one's text is shown; big.bin is
    // first because items run largest first.
    EXPECT_EQ(model->failureNote(),
              QStringLiteral("3 items couldn't be moved to the Trash.\nbig.bin: No such file or directory"));
    model->setFailureNote(QString());
    EXPECT_TRUE(model->failureNote().isEmpty());
}

TEST_F(SmartScanViewModelTest, CleanedPathsCompareAsBytes)
{
    // Both names read "a\uFFFD" once decoded; only the first one moves.
    const fs::path raw = home.nonUtf8File(".cache", 6'000);
    // A name written in valid UTF-8 that decodes to the same text as the raw one.
    const fs::path replacement = home.file(fs::path(".cache") / "a\xEF\xBF\xBD", 3'000);
    make();
    scanAndSettle();
    ASSERT_EQ(model->totalItems(), 2);
    // Removing the valid-UTF-8 twin makes its move fail while the raw name moves. A path match on
    // decoded text would confuse the two.
    fs::remove(replacement);
    cleanAndSettle();

    EXPECT_FALSE(fs::exists(fs::symlink_status(raw)));
    ASSERT_EQ(idsOf(model->categories()), (std::vector<QString>{QStringLiteral("userCaches")}));
    EXPECT_EQ(pathsOf(model->categories()[0]), (std::vector<std::string>{replacement.native()}))
        << "the failed item stays, the moved one goes";
    ASSERT_TRUE(model->hasLastReport());
    EXPECT_EQ(model->lastReport()->trashed.at(0).original.native(), raw.native());
}

TEST_F(SmartScanViewModelTest, TwoCleansTenSecondsApartAreUndoneTogetherByteForByteThenRescanned)
{
    buildJunk();
    const QByteArray bigBytes = contentOf(big);
    const QByteArray acmeBytes = contentOf(acme / "data.bin");
    const QByteArray logBytes = contentOf(log);
    make();
    scanAndSettle();
    model->toggleCategory(QStringLiteral("logs"));
    cleanAndSettle();
    ASSERT_TRUE(model->hasLastReport());

    // Ten seconds is still inside the offer's fifteen.
    clock.advance(10s);
    ASSERT_TRUE(model->hasLastReport());
    model->toggleCategory(QStringLiteral("logs"));
    cleanAndSettle();
    // The second clean adds the log to the same offer, so it covers all three items.
    ASSERT_EQ(model->lastReportCount(), 3) << "one offer for both cleans";
    EXPECT_EQ(model->cleanCompletions(), 2);

    // The first recording's expiry falls due here and must leave the renewed offer alone.
    clock.advance(10s);
    ASSERT_TRUE(model->hasLastReport());

    // The undo at once clears the offer, marks the restore and begins the rescan that follows it.
    model->undoLast();
    EXPECT_EQ(model->phase(), Phase::scanning);
    EXPECT_FALSE(model->hasLastReport());
    EXPECT_TRUE(model->restoring());
    ASSERT_TRUE(settle([&] { return !model->restoring() && model->phase() == Phase::results; }));
    // The rescan after the undo is the model's second scan.
    EXPECT_EQ(model->generation(), 2) << "the undo is followed by a rescan of its own";
    EXPECT_EQ(contentOf(big), bigBytes);
    EXPECT_EQ(contentOf(acme / "data.bin"), acmeBytes);
    EXPECT_EQ(contentOf(log), logBytes);
    EXPECT_EQ(idsOf(model->categories()),
              (std::vector<QString>{QStringLiteral("userCaches"), QStringLiteral("logs")}));
    EXPECT_EQ(model->totalItems(), 3);
}

// A sandboxed application's own cache home is offered only while it exists, so once it is in the Trash
// no scan would admit its place again: the undo is judged by the guard the clean moved it under, and
// every one comes back whole.
TEST_F(SmartScanViewModelTest, SandboxedCacheHomesComeBackAfterTheirFoldersWentToTheTrash)
{
    const std::vector<fs::path> files{
        home.fileWithContent("snap/firefox/common/.cache/a/blob", "snap common"),
        home.fileWithContent("snap/firefox/123/.cache/b", "snap revision"),
        home.fileWithContent(".var/app/org.example.App/cache/c", "flatpak"),
    };
    // `current` points at revision 123, so the scan can reach that revision through the link.
    home.symlink("123", home.path("snap/firefox/current"));
    make();
    scanAndSettle();
    cleanAndSettle();
    ASSERT_TRUE(model->hasLastReport());
    for (const fs::path& file : files)
        ASSERT_FALSE(fs::exists(file.parent_path())) << file;

    model->undoLast();
    ASSERT_TRUE(settle([&] { return !model->restoring() && model->phase() == Phase::results; }));
    EXPECT_EQ(contentOf(files[0]), "snap common");
    EXPECT_EQ(contentOf(files[1]), "snap revision");
    EXPECT_EQ(contentOf(files[2]), "flatpak");
    EXPECT_TRUE(model->failureNote().isEmpty()) << model->failureNote().toStdString();
    EXPECT_FALSE(model->hasLastReport()) << "nothing left on offer";
}

TEST_F(SmartScanViewModelTest, TheOfferEndsFifteenSecondsAfterItsLastRecordingOrWhenWithdrawn)
{
    buildJunk();
    // A second log, so that later, with both logs removed, the logs category still has an item to
    // attempt.
    const fs::path spare = home.file(".npm/_logs/spare.log", 2'000);
    make();
    scanAndSettle();
    model->toggleCategory(QStringLiteral("logs"));
    cleanAndSettle();
    ASSERT_TRUE(model->hasLastReport());

    // A clean 10 s later that moves nothing records the old items again: their 15 s start anew.
    clock.advance(10s);
    model->toggleCategory(QStringLiteral("logs"));
    fs::remove(log);
    fs::remove(spare);
    // Both selected logs are gone, so this clean moves nothing; it still records the earlier two
    // cache items, restarting their time.
    cleanAndSettle();
    ASSERT_TRUE(model->hasLastReport());
    EXPECT_EQ(model->lastReportCount(), 2);
    EXPECT_EQ(model->cleanCompletions(), 1);
    // This is 24.999 s after the first clean: the first recording's expiry at 15 s has passed
    // without ending the offer.
    clock.advance(14'999ms);
    EXPECT_TRUE(model->hasLastReport()) << "an older expiry does nothing";
    // Exactly 15 s after the second recording.
    clock.advance(1ms);
    EXPECT_FALSE(model->hasLastReport()) << "15 s after the last recording";

    struct Row
    {
        const char* how;
        std::function<void()> withdraw;
    };
    // Dismissing and rescanning must each withdraw the offer the same way.
    const Row rows[] = {
        {"dismissed", [&] { model->dismissUndo(); }},
        {"rescanned", [&] { model->scan(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        // A fresh item each round, because the previous round's item is in the Trash.
        const fs::path item = home.file(".cache/again.bin", 4'000);
        scanAndSettle();
        cleanAndSettle();
        ASSERT_TRUE(model->hasLastReport());
        // The token must grow on withdrawal, so a view holding the old token can tell its offer is
        // gone.
        const int token = model->reportToken();
        row.withdraw();
        EXPECT_GT(model->reportToken(), token);
        EXPECT_FALSE(model->hasLastReport());
        // With no offer, the undo starts nothing.
        model->undoLast();
        EXPECT_FALSE(model->restoring());
        // Lets any expiry still pending fire, and checks that it does not bring the offer back.
        clock.advance(15s);
        EXPECT_FALSE(model->hasLastReport());
        ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; }));
        drain();
        EXPECT_FALSE(fs::exists(item)) << "the items stay in the Trash";
    }
}

TEST_F(SmartScanViewModelTest, APartlyFailedCleanRecordsTheFailureTextBesideItsDetail)
{
    buildJunk();
    make();
    scanAndSettle();
    model->toggleCategory(QStringLiteral("logs"));
    // The acme folder fails while big.bin moves, which gives a report with one item moved and one
    // failed.
    fs::remove_all(acme);
    cleanAndSettle();

    ASSERT_TRUE(model->hasLastReport()) << "big.bin moved";
    const CleanReport& report = *model->lastReport();
    ASSERT_EQ(report.trashed.size(), 1u);
    ASSERT_EQ(report.failures.size(), 1u);
    // Texts and details are parallel lists, one detail for each failure text.
    ASSERT_EQ(report.failureDetails.size(), 1u) << "one detail beside each failure text";
    EXPECT_EQ(report.failures[0], QStringLiteral("com.acme.cache: No such file or directory"));
    EXPECT_EQ(report.failureDetails[0].name, QStringLiteral("com.acme.cache"));
    EXPECT_EQ(report.failureDetails[0].url.native(), acme.native());
    EXPECT_EQ(
        model->failureNote(),
        QStringLiteral("1 item couldn't be moved to the Trash.\ncom.acme.cache: No such file or directory"));
}

TEST_F(SmartScanViewModelTest, AnUndoHeldInTheTrashKeepsEveryEmptyingAndCleanOut)
{
    buildJunk();
    make();
    makeCleanup();
    scanAndSettle();
    // Only the caches are cleaned first; the logs are then reselected so a later `confirmClean`
    // has something it could clean.
    model->toggleCategory(QStringLiteral("logs"));
    cleanAndSettle();
    model->toggleCategory(QStringLiteral("logs"));
    cleanup->refreshTrash();
    // Both cleaned cache items are now seen from the Cleanup page.
    ASSERT_TRUE(settle([&] { return cleanup->trashCount() == 2; }));

    // Holds the restore at its first move back out of the Trash.
    trashGate->arm(FsStep::Move);
    model->undoLast();
    ASSERT_TRUE(settle([&] { return trashGate->holding(); })) << "the restore never started moving";
    EXPECT_TRUE(model->restoring());
    EXPECT_TRUE(tracker.anyRestoring());
    EXPECT_TRUE(cleanup->anyRestoring());
    cleanup->requestEmptyTrash();
    spin(); // never drain: the held job would never end
    EXPECT_FALSE(cleanup->showEmptyConfirm()) << "offered to empty what an undo moves back";
    // The emptying is refused outright while the restore is held.
    cleanup->confirmEmptyTrash();
    EXPECT_FALSE(cleanup->emptyingTrash());
    // A clean now would change files under the undo's coming rescan, so it is refused.
    model->confirmClean();
    EXPECT_FALSE(model->isCleaning()) << "a clean would refuse the undo's rescan";

    trashGate->release();
    ASSERT_TRUE(settle([&] { return !model->restoring() && model->phase() == Phase::results; }));
    EXPECT_FALSE(tracker.anyRestoring());
    EXPECT_FALSE(cleanup->anyRestoring());
    for (const fs::path& back : {big, acme, log})
        EXPECT_TRUE(fs::exists(back)) << back;
}

TEST_F(SmartScanViewModelTest, NoUndoStartsWhileTheCleanupPageEmptiesTheTrash)
{
    buildJunk();
    make();
    makeCleanup();
    scanAndSettle();
    cleanAndSettle();
    cleanup->refreshTrash();
    ASSERT_TRUE(settle([&] { return cleanup->trashCount() == 3; }));

    // Holds the emptying at its first removal.
    emptyGate->arm(FsStep::Remove);
    cleanup->confirmEmptyTrash();
    ASSERT_TRUE(settle([&] { return emptyGate->holding(); }));
    ASSERT_TRUE(tracker.emptyingTrash());
    // Refused while the emptying runs: the items it would bring back may already be gone.
    model->undoLast();
    EXPECT_FALSE(model->restoring());
    EXPECT_TRUE(model->hasLastReport());
    EXPECT_EQ(model->phase(), Phase::results);

    emptyGate->release();
    ASSERT_TRUE(settle([&] { return !cleanup->emptyingTrash(); }));
}

TEST_F(SmartScanViewModelTest, ProtectedItemsAreNamedWithAndWithoutFullDiskAccess)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    // The cache home stays root's, so nobody may move its children out; gone.bin (the largest, so the
    // first failure) disappears before the clean. the npm logs folder and the Trash are nobody's own, so the
    // positive control moves.
    const fs::path gone = home.file(".cache/gone.bin", 90'000);
    const fs::path locked = home.file(".cache/locked.bin", 5'000);
    log = home.file(".npm/_logs/app.log", 9'000);
    // Only the logs folder goes to "nobody"; the cache home stays root's.
    home.chown(home.path(".npm/_logs"));
    trashOwnedByNobody();
    make();
    scanAndSettle();
    // Removed after the scan, so the clean finds it listed but missing.
    fs::remove(gone);

    // The count covers both failures, but only the permission failure is named.
    const QString protectedNote =
        QStringLiteral("2 items couldn't be moved to the Trash automatically: locked.bin. "
                       "It lives in a protected location.");
    struct Row
    {
        bool granted;
        QString note;
    };
    const Row rows[] = {
        {true, protectedNote},
        {false,
         protectedNote + QStringLiteral(" Quillmere can only remove what your user may change: fixing "
                                        "that folder's permissions lets it remove items like this for you "
                                        "next time.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.granted ? "access granted" : "access off");
        access = row.granted;
        // Cleared so each row checks only the note from its own clean.
        model->setFailureNote(QString());
        {
            test::DroppedPrivileges dropped;
            cleanAndSettle();
            drain();
        }
        EXPECT_EQ(model->failureNote(), row.note);
        EXPECT_EQ(model->selectedCount(), 2) << "the failed items stay, selected";
        ASSERT_EQ(model->lastReport()->failureDetails.size(), 2u);
        EXPECT_TRUE(model->lastReport()->failureDetails[1].isPermissionDenied);
    }
    // The log moved in the first row; the second row's clean only retries the two items that fail.
    EXPECT_FALSE(fs::exists(log)) << "the dropped process moved what it may move";
    EXPECT_TRUE(fs::exists(locked));
}

TEST_F(SmartScanViewModelTest, HostileNamesReachTheFailureNoteUnchanged)
{
    make();
    // Markup (a file name cannot hold "/", so no closing tag), an entity and an argument marker.
    for (const char* name : {"<b>x<b>&amp;", "%2", "%1%2 %n"}) {
        SCOPED_TRACE(name);
        const fs::path item = home.file(fs::path(".cache") / name, 4'000);
        scanAndSettle();
        // Removed after the scan so the clean fails on it and the note names it.
        fs::remove(item);
        model->setFailureNote(QString());
        cleanAndSettle();
        EXPECT_EQ(model->failureNote(), QStringLiteral("1 item couldn't be moved to the Trash.\n") +
                                            QString::fromUtf8(name) +
                                            QStringLiteral(": No such file or directory"));
    }
}

TEST_F(SmartScanViewModelTest, ToggleCategorySelectsAllOrNone)
{
    // Categories the real scanner never yields: part of a kind selected, an incomplete empty kind.
    make([](const CleanupScanner&, const std::vector<JunkKind>& kinds,
            const CleanupScanner::Progress& progress, std::stop_token) {
        // The model asks for exactly the Smart Scan kinds.
        EXPECT_EQ(kinds, JunkKinds::smartScanKinds());
        progress(1.0, QString());
        // savedState is empty and complete, so it is dropped; logs is empty but incomplete, so it
        // stays.
        return std::vector<JunkCategory>{
            {JunkKind::userCaches, {fakeItem("one", 300, true), fakeItem("two", 200, false)}, false},
            {JunkKind::logs, {}, true},
            {JunkKind::savedState, {}, false},
        };
    });
    scanAndSettle();
    ASSERT_EQ(idsOf(model->categories()),
              (std::vector<QString>{QStringLiteral("userCaches"), QStringLiteral("logs")}));

    struct Row
    {
        const char* id;
        int selected; // the selected count after the toggle
        bool changes;
    };
    // An unknown id, a case mismatch and a kind with no items each change nothing. userCaches then
    // cycles from one selected to all, to none, and back to all.
    const Row rows[] = {
        {"nope", 1, false},      {"UserCaches", 1, false},
        {"logs", 1, false},      {"userCaches", 2, true}, // some -> all
        {"userCaches", 0, true},                          // all -> none
        {"userCaches", 2, true},                          // none -> all
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        QSignalSpy changed(model.get(), &SmartScanViewModel::categoriesChanged);
        model->toggleCategory(QString::fromUtf8(row.id));
        EXPECT_EQ(changed.count(), row.changes ? 1 : 0);
        EXPECT_EQ(model->selectedCount(), row.selected);
    }
    // Both items are selected at the end: 300 + 200 bytes.
    EXPECT_EQ(model->selectedBytes(), 500);
}

TEST_F(SmartScanViewModelTest, FoundComponentsComeFromTheByteCount)
{
    make([](const CleanupScanner&, const std::vector<JunkKind>&, const CleanupScanner::Progress&,
            std::stop_token) {
        // 1,234,567 bytes is about 1.2 MB.
        return std::vector<JunkCategory>{{JunkKind::logs, {fakeItem("big", 1'234'567, true)}, false}};
    });
    // Before any scan the total is zero, which shows as "0" "KB".
    EXPECT_EQ(model->foundComponents(), (SmartScanViewModel::FoundComponents{"0", "KB"}));
    scanAndSettle();
    EXPECT_EQ(model->foundComponents(), (SmartScanViewModel::FoundComponents{"1.2", "MB"}));
    EXPECT_EQ(model->foundValue(), QStringLiteral("1.2"));
    EXPECT_EQ(model->foundUnit(), QStringLiteral("MB"));
}

// The ring's figure and unit are the byte count's, whatever the language writes between them: a French
// catalogue writes "1,2 Mo" with a no-break space, and the ring still gets "1,2" and "Mo"; a German
// formats locale writes the figure with a decimal comma.
TEST_F(SmartScanViewModelTest, FoundComponentsFollowTheLanguageAndTheFormatsLocale)
{
    make([](const CleanupScanner&, const std::vector<JunkKind>&, const CleanupScanner::Progress&,
            std::stop_token) {
        return std::vector<JunkCategory>{{JunkKind::logs, {fakeItem("big", 1'234'567, true)}, false}};
    });
    scanAndSettle();
    {
        const test::InstalledCatalogue french(QStringLiteral(QM_REORDERED_CATALOGUE));
        ASSERT_TRUE(french.loaded()) << QM_REORDERED_CATALOGUE;
        // The catalogue only renames the unit; the figure keeps its dot until the formats locale
        // changes.
        ASSERT_EQ(Formatting::byteCount(model->totalBytes()), QStringLiteral("1.2\u00a0Mo"));
        EXPECT_EQ(model->foundComponents(), (SmartScanViewModel::FoundComponents{"1.2", "Mo"}));
        const test::FormatsLocale locale(QLocale(QLocale::French, QLocale::France));
        EXPECT_EQ(model->foundComponents(), (SmartScanViewModel::FoundComponents{"1,2", "Mo"}));
    }
    {
        const test::FormatsLocale locale(QLocale(QLocale::German, QLocale::Germany));
        // Without the catalogue, the unit stays "MB" while the German formats locale gives a
        // decimal comma.
        EXPECT_EQ(model->foundComponents(), (SmartScanViewModel::FoundComponents{"1,2", "MB"}));
    }
    // Once both scopes end, the plain figure and unit return.
    EXPECT_EQ(model->foundComponents(), (SmartScanViewModel::FoundComponents{"1.2", "MB"}));
}

TEST_F(SmartScanViewModelTest, ScanUndoAndCleanAreRefusedWhileACleanRuns)
{
    buildJunk();
    make();
    scanAndSettle();
    model->toggleCategory(QStringLiteral("logs"));
    cleanAndSettle();
    ASSERT_TRUE(model->hasLastReport());
    model->toggleCategory(QStringLiteral("logs"));

    // Holds the second clean at its first move into the Trash.
    trashGate->arm(FsStep::Move);
    model->confirmClean();
    ASSERT_TRUE(settle([&] { return trashGate->holding(); }));
    model->scan();
    model->undoLast();
    model->confirmClean();
    // The refused scan leaves the generation at 1.
    EXPECT_EQ(model->generation(), 1);
    EXPECT_EQ(model->phase(), Phase::results);
    EXPECT_FALSE(model->restoring());
    EXPECT_TRUE(model->hasLastReport());

    trashGate->release();
    ASSERT_TRUE(settle([&] { return !model->isCleaning(); }));
    drain();
    // Two items from the first clean plus the log from the second make three.
    EXPECT_EQ(model->lastReportCount(), 3) << "one more clean, not two";
    EXPECT_EQ(model->cleanCompletions(), 2);
    EXPECT_TRUE(fs::exists(trashFiles() / "big.bin")) << "nothing was restored";
}

} // namespace
} // namespace qm
