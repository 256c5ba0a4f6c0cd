/*
 * Drives the cloud cleanup page model against a fake cloud drive confined to a temp tree, stepping
 * it through its phases: checking, unavailable, scanning, results and freeing. Each test builds
 * files in the drive's folder, starts or scans, waits on the event loop with settle, and reads
 * back the model's texts, counts, selection and freed figures. Two thread gates let a test hold a
 * scan at a placeholder question, or a freeing run just after its eviction, so superseded scans
 * and commands issued mid-run can be observed. Teardown releases both gates before destroying the
 * model and draining.
 */
#include "app/models/CloudCleanupViewModel.h"

#include "core/jobs/JobPool.h"
#include "core/model/Formatting.h"
#include "support/EventLoopWait.h"
#include "support/FakeCloudDrive.h"
#include "support/PrivilegeDrop.h"
#include "support/SizeOracle.h"
#include "support/TempTree.h"
#include "support/ThreadGate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace qm {
namespace {

using test::drain;
using test::settle;

namespace fs = std::filesystem;
using Phase = CloudCleanupViewModel::Phase;
using test::FakeCloudDrive;
using test::TempTree;
using test::ThreadGate;

// Expected failure notes, compared exactly with failureNote(): a scan that could not list the
// folder, a freeing run whose re-scan failed, and an eviction that freed nothing.
const QString kScanFailed = QStringLiteral("Couldn't read your cloud drive \u2014 it may be syncing or "
                                           "temporarily unavailable. Try scanning again.");
const QString kRescanFailed =
    QStringLiteral("The eviction ran, but Quillmere couldn't re-read your cloud drive to "
                   "confirm what was freed. Try scanning again.");
const QString kNothingFreed = QStringLiteral("Those files couldn't be made online-only right now \u2014 they "
                                             "may be open in an app, or the system is still "
                                             "syncing them. Try again after closing them.");

// Keeps list order, so two results compare equal only when the same ids come back in the same
// order; tests use it to tell a kept list from a new measurement, since a re-scan gives new ids.
std::vector<QUuid> idsOf(const std::vector<CloudItem>& items)
{
    std::vector<QUuid> ids;
    for (const CloudItem& item : items)
        ids.push_back(item.id);
    return ids;
}

// The drive's folder "iCloud" in a temp tree (not made until a test makes it), a fake drive confined to
// the tree that reports it, and the model over both. Both gates are wired: `questionGate` into every
// placeholder question of a scan, `evictionGate` after every eviction.
class CloudCleanupViewModelTest : public ::testing::Test
{
protected:
    // A test arms a gate to hold the running job at that callback; the fixture wires both up front
    // so each test only arms what it needs.
    CloudCleanupViewModelTest()
    {
        // A held job must never keep the next one from running.
        test::widenPool();
        drive->onDatalessQuestion([this](const Path&) { questionGate.pass(); });
        drive->onEvicted([this](const Path&) { evictionGate.pass(); });
    }
    // Gates go first so any job held in a callback can run on; the model is then destroyed and
    // drain runs what remains before the fixture's members go.
    ~CloudCleanupViewModelTest() override
    {
        questionGate.release();
        evictionGate.release();
        model.reset();
        drain();
    }

    // A file in the drive's folder that the cloud already holds.
    fs::path uploaded(const fs::path& relative, qint64 size)
    {
        // Creates any missing parent folders, the drive's folder included, and marks the file as
        // held by the cloud so the scan lists it with a local copy that can be selected.
        const fs::path path = tree.file(root / relative, size);
        drive->setUploadState(path, CloudUploadState::uploaded);
        return path;
    }
    // Starts the page and waits for its results.
    bool started()
    {
        model->start();
        // True only if the results phase was reached; callers assert on it.
        return settle([&] { return model->phase() == Phase::results; });
    }
    // First match by file name alone; nullptr when no listed item has that name.
    const CloudItem* named(const char* name) const
    {
        for (const CloudItem& item : model->items()) {
            if (item.url.filename() == name)
                return &item;
        }
        return nullptr;
    }
    void select(const char* name)
    {
        const CloudItem* item = named(name);
        ASSERT_NE(item, nullptr) << name;
        // The id is passed as text, as the page passes it. ASSERT_NE returns from this helper
        // only, so the calling test carries on after a failed lookup.
        model->toggle(item->id.toString());
    }
    bool freed()
    {
        model->confirmFree();
        // True once freeing has ended, whatever it freed; the freed figures and notes tell the
        // outcome.
        return settle([&] { return !model->freeing(); });
    }

    TempTree tree;
    // The drive reports this path as its folder whether or not it exists yet.
    fs::path root = tree.path("iCloud");
    // Confined to the tree's root; the model gets this same drive through its services.
    std::shared_ptr<FakeCloudDrive> drive = std::make_shared<FakeCloudDrive>(tree.root(), root);
    ThreadGate questionGate;
    ThreadGate evictionGate;
    // Declared last, so it is built after the drive it is given.
    std::unique_ptr<CloudCleanupViewModel> model =
        std::make_unique<CloudCleanupViewModel>(CloudCleanupViewModel::Services{drive});
};

TEST_F(CloudCleanupViewModelTest, WithoutAFolderThePageIsUnavailableUntilOneAppears)
{
    // With no folder reported, start moves from checking to unavailable, and Scan neither scans
    // nor raises the generation.
    drive->setRoot(std::nullopt);
    EXPECT_EQ(model->phase(), Phase::checking);
    model->start();
    EXPECT_EQ(model->phase(), Phase::unavailable);
    model->scan(); // the Scan command
    EXPECT_EQ(model->phase(), Phase::unavailable);
    EXPECT_EQ(model->generation(), 0);

    // A provider whose folder is not there yet.
    drive->setRoot(root);
    // A root is reported but the folder is absent, so the page stays unavailable and nothing is
    // measured.
    model->start();
    model->scan();
    EXPECT_EQ(model->phase(), Phase::unavailable);
    EXPECT_EQ(model->generation(), 0);

    // Once a file brings the folder into being, start alone scans it: generation 1, one item and
    // no note.
    uploaded("Notes.txt", 5'000);
    ASSERT_TRUE(started());
    EXPECT_EQ(model->generation(), 1);
    ASSERT_EQ(model->items().size(), 1u);
    EXPECT_EQ(model->failureNote(), QString());
}

TEST_F(CloudCleanupViewModelTest, TheScanCommandScansAFolderThatAppeared)
{
    // No file has been made yet, so the folder does not exist and the page is unavailable.
    model->start();
    ASSERT_EQ(model->phase(), Phase::unavailable);
    uploaded("Notes.txt", 5'000);
    // Scan goes straight to scanning with no start in between.
    model->scan();
    EXPECT_EQ(model->phase(), Phase::scanning);
    ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; }));
    EXPECT_EQ(model->items().size(), 1u);
}

TEST_F(CloudCleanupViewModelTest, AppearingAgainDoesNotMeasureAgain)
{
    uploaded("Notes.txt", 5'000);
    ASSERT_TRUE(started());
    const std::vector<QUuid> ids = idsOf(model->items());
    // Coming back to a page that has results keeps them: same phase, generation 1, same ids.
    model->start();
    EXPECT_EQ(model->phase(), Phase::results);
    EXPECT_EQ(model->generation(), 1);
    EXPECT_EQ(idsOf(model->items()), ids);

    // An empty folder's results are not measured again by coming back either.
    fs::remove(root / "Notes.txt");
    // Only Scan measures again (generation 2); the later start leaves an empty result and the
    // generation as they are.
    model->scan();
    ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; }));
    ASSERT_TRUE(model->items().empty());
    model->start();
    EXPECT_EQ(model->generation(), 2);
}

TEST_F(CloudCleanupViewModelTest, AFolderThatCannotBeListedShowsAnEmptyResultAndSaysSo)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    uploaded("Notes.txt", 5'000);
    // Owner-only, so once privileges drop the scan cannot list the folder.
    tree.chmod(root, 0700);
    {
        test::DroppedPrivileges dropped;
        model->scan();
        ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; }));
        // Drained inside the block so every job finishes while still running as the dropped user.
        drain();
    }
    EXPECT_TRUE(model->items().empty());
    EXPECT_EQ(model->failureNote(), kScanFailed);
    model->setFailureNote(QString()); // the alert's OK
    EXPECT_EQ(model->failureNote(), QString());
}

TEST_F(CloudCleanupViewModelTest, ASupersededScansLateProgressChangesNothing)
{
    uploaded("Folder/inside.bin", 5'000);
    ThreadGate second;
    // Replaces the fixture's callback so every question passes both gates: questionGate holds the
    // first scan, second holds the next.
    drive->onDatalessQuestion([&](const Path&) {
        questionGate.pass();
        second.pass();
    });
    // Before any scan the progress text is the reading text, with no counts.
    EXPECT_EQ(model->progressText(), QStringLiteral("Reading your cloud drive\u2026"));

    questionGate.arm();
    model->scan();
    // Held at its one entry's question: total 1, none scanned, and Re-scan is off while scanning.
    ASSERT_TRUE(settle([&] { return questionGate.holding() && model->total() == 1; }));
    EXPECT_EQ(model->progressText(), QStringLiteral("Measuring your cloud drive\u2026 0 of 1"));
    EXPECT_FALSE(model->canRescan());

    // The second scan takes over and is held in its walk too.
    second.arm();
    // The new scan resets the counts at once, before its own walk reports.
    model->scan();
    EXPECT_EQ(model->total(), 0);
    ASSERT_TRUE(settle([&] { return second.holding() && model->total() == 1; }));
    // Spied only from here, so any count is progress the superseded scan reported late.
    QSignalSpy progress(model.get(), &CloudCleanupViewModel::progressChanged);

    // The first one finishes its entry and reports (1, 1), then its result: both are dropped.
    questionGate.release();
    // One busy thread is the held second scan, so the first has finished its entry and ended.
    ASSERT_TRUE(settle([] { return jobPool()->activeThreadCount() == 1; }));
    // A few rounds deliver whatever the first scan queued for the model.
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
    // The counts stay the second scan's (0 of 1), no progress signal fired and the phase is still
    // scanning.
    EXPECT_EQ(model->scanned(), 0);
    EXPECT_EQ(model->total(), 1);
    EXPECT_EQ(progress.count(), 0);
    EXPECT_EQ(model->phase(), Phase::scanning);

    second.release();
    // Released, the second scan lands its own result: 1 scanned, 1 item, Re-scan back on.
    ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; }));
    EXPECT_EQ(model->scanned(), 1);
    EXPECT_EQ(model->items().size(), 1u);
    EXPECT_TRUE(model->canRescan());
}

TEST_F(CloudCleanupViewModelTest, OnlyItemsWithALocalCopyCanBeSelected)
{
    uploaded("Local.bin", 20'000);
    // Dataless: the content lives only in the cloud, so the item lists with 0 local bytes.
    drive->makeDataless(uploaded("CloudOnly.bin", 9'000));
    ASSERT_TRUE(started());
    ASSERT_NE(named("CloudOnly.bin"), nullptr);
    EXPECT_EQ(named("CloudOnly.bin")->localBytes, 0);

    // Three toggles that must select nothing: an item with no local copy, an id no item has, and
    // text that is no id.
    select("CloudOnly.bin");
    model->toggle(QUuid::createUuid().toString());
    model->toggle(QStringLiteral("not an id"));
    EXPECT_TRUE(model->selected().empty());
    // With nothing selected, requestFree shows no dialog and confirmFree starts no run and no
    // scan.
    model->requestFree();
    EXPECT_FALSE(model->showConfirm());
    model->confirmFree();
    EXPECT_FALSE(model->freeing()) << "nothing selected, nothing to free";
    EXPECT_EQ(model->generation(), 1);

    select("Local.bin");
    EXPECT_EQ(model->selectedCount(), 1);
    // A second toggle of the same item unselects it.
    select("Local.bin");
    EXPECT_EQ(model->selectedCount(), 0);
}

TEST_F(CloudCleanupViewModelTest, TextsCountOneItemInTheSingular)
{
    const fs::path only = uploaded("Only.bin", 20'000);
    ASSERT_TRUE(started());
    // Local sizes are allocated bytes on disk, not the 20'000 asked for, so expected texts are
    // built from the same measure.
    const QString size = Formatting::byteCount(test::findRegularFilesAllocatedSize(only));
    EXPECT_EQ(model->summaryText(),
              size + QStringLiteral(" downloaded locally \u00b7 1 of 1 item on this computer"));
    // The bar reads none until a selection exists.
    EXPECT_EQ(model->bottomBar(), QStringLiteral("none"));
    select("Only.bin");
    EXPECT_EQ(model->bottomBar(), QStringLiteral("selection"));
    EXPECT_EQ(model->barTitle(), size);
    EXPECT_EQ(model->barSubtitle(), QStringLiteral("1 selected to free locally"));
    EXPECT_EQ(model->confirmTitle(), QStringLiteral("Free 1 item locally?"));
    EXPECT_EQ(model->confirmButtonText(), QStringLiteral("Free ") + size + QStringLiteral(" locally"));

    // Three files, one dataless: the summary counts 2 of 3 on this computer and totalLocal adds
    // only the two local copies.
    const fs::path second = uploaded("Second.bin", 30'000);
    drive->makeDataless(uploaded("Third.bin", 1'000));
    model->scan();
    ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; }));
    EXPECT_TRUE(model->selected().empty()) << "a scan clears the selection";
    const qint64 both =
        test::findRegularFilesAllocatedSize(only) + test::findRegularFilesAllocatedSize(second);
    EXPECT_EQ(model->totalLocal(), both);
    EXPECT_EQ(model->summaryText(),
              Formatting::byteCount(both) +
                  QStringLiteral(" downloaded locally \u00b7 2 of 3 items on this computer"));
    select("Only.bin");
    select("Second.bin");
    EXPECT_EQ(model->barSubtitle(), QStringLiteral("2 selected to free locally"));
    EXPECT_EQ(model->confirmTitle(), QStringLiteral("Free 2 items locally?"));
    EXPECT_EQ(model->formattedSelected(), Formatting::byteCount(both));
    model->clearSelection();
    // An empty selection formats as "0 KB".
    EXPECT_EQ(model->formattedSelected(), QStringLiteral("0 KB"));
}

TEST_F(CloudCleanupViewModelTest, AnExactFreeingReportsWhatTheNewMeasurementLost)
{
    const fs::path movie = uploaded("Movie.mov", 64'000);
    uploaded("Keep.bin", 10'000);
    ASSERT_TRUE(started());
    // Movie's allocated size before eviction, which an exact freeing should report.
    const qint64 expected = test::findRegularFilesAllocatedSize(movie);
    const std::vector<QUuid> before = idsOf(model->items());
    select("Movie.mov");
    model->requestFree();
    EXPECT_TRUE(model->showConfirm());
    model->setShowConfirm(false); // the dialog closes itself

    // Spied before the run, so exactly one completion must be counted.
    QSignalSpy completions(model.get(), &CloudCleanupViewModel::freeCompletionsChanged);
    ASSERT_TRUE(freed());
    // Exact: the re-scan read everything, so the figure is what Movie lost in the new measurement.
    EXPECT_EQ(model->lastFreed(), std::optional<qint64>(expected));
    EXPECT_TRUE(model->lastFreedExact());
    EXPECT_EQ(model->freeCompletions(), 1);
    EXPECT_EQ(completions.count(), 1);
    EXPECT_EQ(model->failureNote(), QString());
    EXPECT_TRUE(model->selected().empty());
    EXPECT_EQ(model->phase(), Phase::results);
    // The re-scan gives new ids even for unchanged files, so differing ids show the list was
    // replaced.
    EXPECT_NE(idsOf(model->items()), before) << "the list is the new measurement";
    EXPECT_EQ(named("Movie.mov")->localBytes, 0);
    EXPECT_EQ(model->bottomBar(), QStringLiteral("freed"));
    EXPECT_EQ(model->barTitle(),
              QStringLiteral("Freed ") + Formatting::byteCount(expected) + QStringLiteral(" locally"));
    EXPECT_EQ(model->barSubtitle(), QStringLiteral("Files stay in the cloud \u2014 open one to re-download"));

    // A selection takes the bar over; clearing it brings the figure back until "Done".
    select("Keep.bin");
    EXPECT_EQ(model->bottomBar(), QStringLiteral("selection"));
    model->clearSelection();
    EXPECT_EQ(model->bottomBar(), QStringLiteral("freed"));
    // Done clears the figure for good, so the bar falls back to none.
    model->dismissFreed();
    EXPECT_EQ(model->bottomBar(), QStringLiteral("none"));
    EXPECT_FALSE(model->hasLastFreed());
}

TEST_F(CloudCleanupViewModelTest, NothingFreedSaysWhyAndDoesNotCelebrate)
{
    const fs::path open = uploaded("Open.key", 40'000);
    // The fake refuses this one eviction, so the run frees nothing.
    drive->refuseEviction(open);
    ASSERT_TRUE(started());
    select("Open.key");
    ASSERT_TRUE(freed());
    // No freed figure, no completion counted, the bar stays none and the file keeps its local
    // bytes.
    EXPECT_EQ(model->failureNote(), kNothingFreed);
    EXPECT_FALSE(model->hasLastFreed());
    EXPECT_EQ(model->freeCompletions(), 0);
    EXPECT_EQ(model->bottomBar(), QStringLiteral("none"));
    EXPECT_GT(named("Open.key")->localBytes, 0);
}

TEST_F(CloudCleanupViewModelTest, APartialRemeasurementGivesAnUpperBound)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    const fs::path big = uploaded("Big.bin", 50'000);
    tree.chown(big); // the dropped user may evict it
    // Docs is readable but Docs/Secret is owner-only; the first scan, at full privilege, still
    // reads both, so it is not partial.
    tree.file(root / "Docs/readable.txt", 4'000);
    tree.file(root / "Docs/Secret/plan.txt", 4'000);
    tree.chmod(root / "Docs/Secret", 0700);
    const qint64 expected = test::findRegularFilesAllocatedSize(big);
    ASSERT_TRUE(started());
    EXPECT_FALSE(model->scanPartial());
    select("Big.bin");
    {
        test::DroppedPrivileges dropped;
        // The run goes as the dropped user, so its re-scan cannot read Secret and comes back
        // partial.
        ASSERT_TRUE(freed());
        drain();
    }
    EXPECT_TRUE(model->scanPartial());
    // The figure is still Big's full size, but inexact, so the title says "up to".
    EXPECT_EQ(model->lastFreed(), std::optional<qint64>(expected));
    EXPECT_FALSE(model->lastFreedExact());
    EXPECT_EQ(model->freeCompletions(), 1);
    EXPECT_EQ(model->barTitle(),
              QStringLiteral("Freed up to ") + Formatting::byteCount(expected) + QStringLiteral(" locally"));
    EXPECT_EQ(model->barSubtitle(),
              QStringLiteral(
                  "Approximate \u2014 some folders couldn't be fully re-read. Files stay in the cloud."));
}

TEST_F(CloudCleanupViewModelTest, AFreeingRunCannotBeInterruptedAndARescanThatCannotListKeepsTheList)
{
    const fs::path first = uploaded("First.bin", 30'000);
    uploaded("Second.bin", 20'000);
    ASSERT_TRUE(started());
    select("First.bin");
    ASSERT_TRUE(freed());
    // The first run left First with no allocated local bytes.
    EXPECT_EQ(test::findRegularFilesAllocatedSize(first), 0);
    ASSERT_TRUE(model->hasLastFreed());
    // Kept to check that a later failed run leaves this figure in place.
    const qint64 firstFreed = model->lastFreedBytes();
    const std::vector<QUuid> listed = idsOf(model->items());

    // Held just after its eviction; the folder moves away there, before the re-scan.
    select("Second.bin");
    // Armed so the second run holds right after its eviction, before its re-scan.
    evictionGate.arm();
    model->confirmFree();
    ASSERT_TRUE(settle([&] { return evictionGate.holding(); }));
    EXPECT_TRUE(model->freeing());
    EXPECT_FALSE(model->canRescan()) << "no Re-scan while freeing";
    EXPECT_EQ(model->bottomBar(), QStringLiteral("freeing"));
    EXPECT_EQ(model->barTitle(), QStringLiteral("Freeing space\u2026"));
    EXPECT_EQ(model->barSubtitle(), QStringLiteral("Removing local copies"));
    const int generation = model->generation();
    // A second confirm mid-run must not start another run; the unchanged generation below checks
    // it.
    model->confirmFree();
    // Moving the folder away makes the held run's re-scan fail once released.
    fs::rename(root, tree.path("moved"));
    // The folder is gone, yet the Scan command during freeing changes nothing: the page stays on its
    // list rather than turning unavailable under the running eviction.
    model->scan();
    model->start();
    EXPECT_EQ(model->phase(), Phase::results);
    EXPECT_EQ(model->generation(), generation);
    EXPECT_TRUE(model->freeing());
    evictionGate.release();

    ASSERT_TRUE(settle([&] { return !model->freeing(); }));
    // The failed re-scan sets its note, keeps the old list and the first figure, clears the
    // selection and counts no new completion.
    EXPECT_EQ(model->failureNote(), kRescanFailed);
    EXPECT_EQ(idsOf(model->items()), listed) << "the old list stays";
    EXPECT_TRUE(model->selected().empty());
    EXPECT_EQ(model->lastFreed(), std::optional<qint64>(firstFreed)) << "the earlier figure stays";
    EXPECT_EQ(model->freeCompletions(), 1);
    EXPECT_EQ(model->phase(), Phase::results);
    EXPECT_TRUE(model->canRescan());
}

} // namespace
} // namespace qm
