/*
 * Tests the duplicates page model over a fixture home whose files are same-size copies in Docs,
 * grouped by the fill byte of their content after a scan. A fake extent key makes files named
 * link… share storage, so tests can check that linked copies count and show but free nothing and
 * never move. Every Trash step goes through a gate a test can arm to hold a clean or an undo
 * mid-move, and a restore tracker shared with a Cleanup page beside it couples undo with Empty
 * Trash. The tests cover the rule that each group keeps one unchosen copy, in-place list updates,
 * folder choice, stale results, and the texts of clean and undo notes.
 */
#include "app/models/DuplicatesViewModel.h"

#include "CleanupBeside.h"
#include "app/models/FileToolCleaning.h"
#include "app/models/RestoreTracker.h"
#include "core/model/Formatting.h"
#include "support/EventLoopWait.h"
#include "support/FakeClock.h"
#include "support/FakeFolderPicker.h"
#include "support/FakeWorkspace.h"
#include "support/FixtureHome.h"
#include "support/StepGate.h"
#include "support/TempTree.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::drain;
using test::settle;
using Phase = DuplicatesViewModel::Phase;

// Every copy has this size, so contents, and hence groups, differ only by fill byte; the restore
// test also checks a restored file against it.
constexpr qint64 kSize = 1'100'000;

class DuplicatesViewModelTest : public ::testing::Test
{
protected:
    // The gate opens first so a held move can finish before the model is destroyed and remaining
    // jobs drained.
    void TearDown() override
    {
        gate->release();
        model.reset();
        drain();
    }

    // Each test makes its files first and then calls this, so a model's first scan sees them.
    void make()
    {
        FileScanner::Services scanning;
        scanning.home = home.home();
        // Files whose names start with "link" share their storage with each other.
        scanning.extentKey = [](const Path& path) -> std::optional<QString> {
            // Every link file answers the same key, which the scanner reads as shared storage; any
            // other file answers none.
            if (path.filename().native().starts_with("link"))
                return QStringLiteral("9:4096");
            return std::nullopt;
        };
        DuplicatesViewModel::Services services{clock};
        services.home = home.home();
        services.scanner = FileScanner(scanning);
        // The gate is captured as its own shared pointer, and every filesystem step of a Trash
        // move or restore passes it.
        services.trash = Trash(FileSystem([g = gate](FsStep step, const Path&) { g->pass(step); }));
        // Always granted here; FullDiskAccessIsAskedAgainOnRequest builds its own model with a
        // probe it controls.
        services.fullDiskAccess = [] { return true; };
        services.folderPicker = picker;
        services.restoreTracker = &tracker;
        model = std::make_unique<DuplicatesViewModel>(services);
    }

    // A copy of `fill`-bytes content in Docs.
    Path copy(const std::string& name, char fill) { return home.file(fs::path("Docs") / name, kSize, fill); }

    void search()
    {
        model->scan();
        // ASSERT leaves only this helper when results never come.
        ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; }));
    }

    // The group whose files include `name`.
    const DuplicateGroup* groupOf(const std::string& name) const
    {
        // First group with a file of that exact name, compared as raw native text.
        for (const DuplicateGroup& group : model->groups()) {
            for (const FileEntry& file : group.files) {
                if (file.name.native() == name)
                    return &group;
            }
        }
        return nullptr;
    }
    const FileEntry* entry(const std::string& name) const
    {
        if (const DuplicateGroup* group = groupOf(name)) {
            for (const FileEntry& file : group->files) {
                if (file.name.native() == name)
                    return &file;
            }
        }
        return nullptr;
    }
    // False when no group lists the name, so a file pruned from every group reads as unselected.
    bool selected(const std::string& name) const { return entry(name) && entry(name)->isSelected; }
    // The name must be listed in a group; the entry is looked up before its id is toggled.
    void toggle(const std::string& name) { model->toggle(entry(name)->id); }

    void cleanAndWait()
    {
        // The clean must be running right after confirmClean; the helper then waits for it to end.
        model->confirmClean();
        ASSERT_TRUE(model->cleaning());
        ASSERT_TRUE(settle([&] { return !model->cleaning(); }));
    }

    test::FixtureHome home;
    // Serves only as the system root of the Cleanup page built beside this one.
    test::TempTree system;
    test::FakeClock clock;
    RestoreTracker tracker;
    // Shared with the model; tests read its requests and answer them.
    std::shared_ptr<test::FakeFolderPicker> picker = std::make_shared<test::FakeFolderPicker>();
    std::shared_ptr<test::StepGate> gate = std::make_shared<test::StepGate>();
    std::unique_ptr<DuplicatesViewModel> model;
};

TEST_F(DuplicatesViewModelTest, SelectionKeepsOneCopyOfEveryGroup)
{
    copy("a1", 'a');
    copy("a2", 'a');
    copy("b1", 'b');
    copy("b2", 'b');
    copy("b3", 'b');
    copy("link1", 'c');
    copy("c2", 'c');
    copy("link3", 'c');
    make();
    // Before any scan nothing is wasted and the empty selection reads "0 KB".
    EXPECT_EQ(model->totalWasted(), 0);
    EXPECT_EQ(model->formattedSelected(), QStringLiteral("0 KB"));
    search();
    ASSERT_EQ(model->groups().size(), 3u);

    // Two copies: the finder selected the second; the first cannot join it until it is released.
    const std::string a1 = groupOf("a1")->files[0].name.native();
    const std::string a2 = groupOf("a1")->files[1].name.native();
    EXPECT_FALSE(selected(a1));
    EXPECT_TRUE(selected(a2));
    // Choosing a1 too would leave no unchosen copy, so the toggle is refused.
    toggle(a1);
    EXPECT_FALSE(selected(a1)) << "refused";
    // Releasing a2 lets a1 be chosen instead.
    toggle(a2);
    toggle(a1);
    EXPECT_TRUE(selected(a1)) << "any copy may be the one left";
    toggle(a2);
    EXPECT_FALSE(selected(a2));

    // Three copies: two selected, the third refused until one is released.
    const DuplicateGroup& b = *groupOf("b1");
    const std::string b0 = b.files[0].name.native();
    // With three copies the finder chose the second and third, leaving the first.
    EXPECT_TRUE(selected(b.files[1].name.native()) && selected(b.files[2].name.native()));
    // The first is the last unchosen copy, so it is refused until files[1] is released.
    toggle(b0);
    EXPECT_FALSE(selected(b0));
    toggle(b.files[1].name.native());
    toggle(b0);
    EXPECT_TRUE(selected(b0));

    // The linked copies: the keeper is one of them; selecting it counts, but it is never moved.
    const DuplicateGroup& c = *groupOf("c2");
    // The finder chose c2, the one copy with storage of its own, and neither linked copy.
    EXPECT_TRUE(selected("c2"));
    EXPECT_FALSE(selected("link1") || selected("link3"));
    // Whichever file sits first is chosen too; files[2] is then the last unchosen copy and is
    // refused.
    toggle(c.files[0].name.native());
    EXPECT_TRUE(selected(c.files[0].name.native()));
    toggle(c.files[2].name.native());
    EXPECT_FALSE(selected(c.files[2].name.native())) << "refused: one copy stays";
    // Chosen linked copies are left out of selectedFiles, so a clean never receives them.
    const std::vector<FileEntry> chosen = model->selectedFiles();
    EXPECT_EQ(std::count_if(chosen.begin(), chosen.end(),
                            [](const FileEntry& f) { return f.name.native().starts_with("link"); }),
              0);

    // Wasted: every copy after the first that does not share storage.
    qint64 wasted = 0;
    for (const DuplicateGroup& group : model->groups())
        for (std::size_t i = 1; i < group.files.size(); ++i)
            wasted += group.files[i].sharesInode ? 0 : group.files[i].bytes;
    EXPECT_EQ(model->totalWasted(), wasted);
    // In the c group only c2 has storage of its own, so the group wastes exactly c2's bytes.
    EXPECT_EQ(groupOf("c2")->wastedBytes(), entry("c2")->bytes);

    // Nothing selected reads "0 KB".
    for (const FileEntry& file : model->selectedFiles())
        model->toggle(file.id);
    EXPECT_EQ(model->formattedSelected(), QStringLiteral("0 KB"));
}

// A chosen linked copy frees nothing, so it adds nothing to the selection and the clean leaves it.
TEST_F(DuplicatesViewModelTest, AChosenLinkedCopyCountsNothingAndStays)
{
    copy("link1", 'c');
    copy("c2", 'c');
    copy("link3", 'c');
    make();
    search();
    ASSERT_EQ(model->groups().size(), 1u);
    ASSERT_TRUE(selected("c2"));
    ASSERT_FALSE(selected("link1") || selected("link3"));
    // Swaps the choice to a linked copy alone, which frees nothing, so the selection reads "0 KB".
    toggle("c2");
    toggle("link1");
    ASSERT_TRUE(selected("link1"));
    EXPECT_EQ(model->formattedSelected(), QStringLiteral("0 KB"));
    // With c2 chosen as well, link3 stays unchosen and the figure is c2's bytes only.
    toggle("c2");
    EXPECT_EQ(model->formattedSelected(), Formatting::byteCount(entry("c2")->bytes));

    // The clean moves c2 alone, and the report lists one trashed file.
    cleanAndWait();
    EXPECT_FALSE(fs::exists(home.path("Docs/c2")));
    EXPECT_TRUE(fs::exists(home.path("Docs/link1"))) << "a linked copy is never moved";
    ASSERT_TRUE(model->lastReport().has_value());
    EXPECT_EQ(model->lastReport()->trashed.size(), 1u);
}

TEST_F(DuplicatesViewModelTest, CleanPrunesGroupsAndKeepsWhatFailed)
{
    copy("a1", 'a');
    copy("a2", 'a');
    copy("a3", 'a');
    copy("link1", 'c');
    copy("c2", 'c');
    copy("link3", 'c');
    copy("b1", 'b');
    copy("b2", 'b');
    copy("b3", 'b');
    make();
    search();
    ASSERT_EQ(model->groups().size(), 3u);
    // In the b group, the keeper stays and a file selected for the clean is deleted just before it.
    const DuplicateGroup& b = *groupOf("b1");
    const Path gone = b.files[1].url;
    const Path moves = b.files[2].url;
    // Deleted before the clean, so its move fails and it must stay listed.
    fs::remove(gone);

    cleanAndWait();
    // Both chosen a copies go, leaving a group of one; the c group is left with its two linked
    // copies, also dropped.
    ASSERT_EQ(model->groups().size(), 1u) << "the a group emptied, the c group left with linked copies";
    ASSERT_EQ(model->groups()[0].files.size(), 2u);
    // The b group keeps its keeper and the failed copy at index 1, still selected.
    EXPECT_EQ(model->groups()[0].files[1].url, gone);
    EXPECT_TRUE(model->groups()[0].files[1].isSelected) << "a failed move stays selected";
    EXPECT_FALSE(fs::exists(moves));
    // The note starts with the count line and a newline; the failure's detail follows.
    EXPECT_TRUE(model->failureNote().startsWith(QStringLiteral("1 file couldn't be moved to the Trash.\n")))
        << model->failureNote().toStdString();
    ASSERT_TRUE(model->lastReport().has_value());
    // Four trashed: the two chosen a copies, the b copy that still existed, and c2.
    EXPECT_EQ(model->lastReport()->trashed.size(), 4u);
    EXPECT_EQ(model->lastReport()->failures.size(), model->lastReport()->failureDetails.size());
    EXPECT_EQ(model->phase(), Phase::results);
}

// A copy on its way to the Trash still counts as chosen: picks made while a clean runs can never leave
// a group, once pruned, with every remaining copy chosen (the next clean would take them all).
TEST_F(DuplicatesViewModelTest, PicksDuringACleanStillLeaveOneCopyOfEveryGroup)
{
    copy("a1", 'a');
    copy("a2", 'a');
    copy("a3", 'a');
    make();
    search();
    ASSERT_EQ(model->groups().size(), 1u);
    const std::string keeper = model->groups()[0].files[0].name.native();
    const std::string second = model->groups()[0].files[1].name.native();
    const std::string third = model->groups()[0].files[2].name.native();
    // The finder chose second and third; releasing third leaves second as the one copy to move.
    toggle(third);
    ASSERT_TRUE(selected(second));
    ASSERT_FALSE(selected(third));

    // The move of second is held mid-clean.
    gate->arm(FsStep::Move);
    model->confirmClean();
    ASSERT_TRUE(settle([&] { return gate->holding(); }));
    // The copy being moved is released and the other two are picked instead.
    toggle(second);
    toggle(third);
    // Second still counts as chosen while it leaves, so choosing the keeper too would leave no
    // copy unchosen.
    toggle(keeper);
    EXPECT_FALSE(selected(keeper)) << "refused: the second copy is still leaving";
    gate->release();
    ASSERT_TRUE(settle([&] { return !model->cleaning(); }));

    ASSERT_EQ(model->groups().size(), 1u);
    const DuplicateGroup& left = model->groups()[0];
    // The group keeps the keeper and third; second is gone.
    ASSERT_EQ(left.files.size(), 2u);
    EXPECT_TRUE(std::any_of(left.files.begin(), left.files.end(), [](const FileEntry& f) {
        return !f.isSelected;
    })) << "one copy stays unchosen";
    // A further clean must still leave one of the two on disk.
    cleanAndWait();
    EXPECT_TRUE(fs::exists(home.path(fs::path("Docs") / keeper)) ||
                fs::exists(home.path(fs::path("Docs") / third)));
}

TEST_F(DuplicatesViewModelTest, TheGroupListChangesInPlace)
{
    copy("a1", 'a');
    copy("a2", 'a');
    copy("a3", 'a');
    copy("b1", 'b');
    copy("b2", 'b');
    copy("link1", 'c');
    copy("c2", 'c');
    copy("link3", 'c');
    make();
    DuplicateGroupListModel& list = *model->groupList();
    // Fatal mode fails the test at once on any inconsistent model signal.
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    search();
    ASSERT_EQ(list.count(), 3);
    // Rows are taken as the group's offset in groups(), as the list model mirrors that order.
    const auto rowOf = [&](const std::string& name) { return int(groupOf(name) - model->groups().data()); };
    const int c = rowOf("c2");
    EXPECT_EQ(list.data(list.index(c), DuplicateGroupListModel::FileCountRole).toInt(), 3)
        << "a linked copy counts";
    // The copy size shown is one copy's bytes.
    EXPECT_EQ(list.data(list.index(c), DuplicateGroupListModel::CopySizeRole).toString(),
              Formatting::byteCount(groupOf("c2")->files[0].bytes));
    const QVariantList cFiles = list.data(list.index(c), DuplicateGroupListModel::FilesRole).toList();
    ASSERT_EQ(cFiles.size(), 3);
    for (const QVariant& file : cFiles) {
        // Every file row but c2 is flagged linked.
        const QVariantMap row = file.toMap();
        EXPECT_EQ(row.value(QStringLiteral("linked")).toBool(), row.value(QStringLiteral("name")) != "c2")
            << row.value(QStringLiteral("name")).toString().toStdString();
    }

    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy groups(model.get(), &DuplicatesViewModel::groupsChanged);
    // The b group's second copy, unticked by its id text as QML holds it: its group's row alone.
    const int b = rowOf("b1");
    const QVariantMap b2 = list.data(list.index(b), DuplicateGroupListModel::FilesRole).toList()[1].toMap();
    ASSERT_TRUE(b2.value(QStringLiteral("isSelected")).toBool());
    // The id goes in as the text stored in the row; one dataChanged must span row b alone and
    // groupsChanged stay silent.
    model->toggle(b2.value(QStringLiteral("fileId")).toString());
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), b);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), b);
    EXPECT_FALSE(list.data(list.index(b), DuplicateGroupListModel::FilesRole)
                     .toList()[1]
                     .toMap()
                     .value(QStringLiteral("isSelected"))
                     .toBool());
    EXPECT_EQ(groups.size(), 0) << "a toggle is not a new list";

    // Only a3 goes: the a group is announced, the b and c groups are untouched.
    toggle("a2");
    for (const FileEntry& file : groupOf("c2")->files) {
        if (file.isSelected)
            model->toggle(file.id);
    }
    // Earlier toggles' signals are dropped so only the clean's are counted.
    changed.clear();
    cleanAndWait();
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(removed.size(), 0);
    // The a row updates in place: no reset, no removal, one dataChanged, and its count is now 2.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), rowOf("a1"));
    EXPECT_EQ(list.data(list.index(rowOf("a1")), DuplicateGroupListModel::FileCountRole).toInt(), 2);

    // Now a2 goes too, which leaves its group with the keeper alone: that row is removed.
    toggle("a2");
    // This clean leaves a1 alone; a group of one is no duplicate, so its row is removed rather
    // than reset.
    cleanAndWait();
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(list.count(), 2);
    // Counted across both cleans: a3, then a2.
    EXPECT_EQ(model->trashedCount(), 2);
}

TEST_F(DuplicatesViewModelTest, FullDiskAccessIsAskedAgainOnRequest)
{
    // A model the fixture made is replaced by one with a probe the test controls.
    make();
    bool granted = false;
    // The fixture's probe said yes at creation; the next answer is what this test says.
    DuplicatesViewModel::Services services{clock};
    services.home = home.home();
    services.fullDiskAccess = [&granted] { return granted; };
    services.folderPicker = picker;
    services.restoreTracker = &tracker;
    model = std::make_unique<DuplicatesViewModel>(services);
    // The probe is read at creation, when it answers false.
    EXPECT_FALSE(model->fullDiskAccessGranted());
    granted = true;
    EXPECT_FALSE(model->fullDiskAccessGranted()) << "only asked when told";
    // Only refresh asks the probe again.
    model->refreshFullDiskAccess();
    EXPECT_TRUE(model->fullDiskAccessGranted());
}

TEST_F(DuplicatesViewModelTest, TwoCleansMakeOneRecordAndUndoRestoresBothAsThemselves)
{
    copy("a1", 'a');
    // A name that is not valid UTF-8, to check paths are handled as raw bytes.
    copy(std::string("a\xff"), 'a');
    copy("b1", 'b');
    copy("b2", 'b');
    copy("b3", 'b');
    make();
    search();
    ASSERT_EQ(model->groups().size(), 2u);
    const Path odd = entry(std::string("a\xff"))->url;
    // Clean the a group's selected copy only, making sure it is the odd name.
    const DuplicateGroup& a = *groupOf("a1");
    // Toggles every file whose choice differs from being the odd one, so exactly the odd copy ends
    // up chosen.
    for (const FileEntry& file : a.files)
        if (file.isSelected != (file.url == odd))
            model->toggle(file.id);
    // Nothing in b is chosen, so the first clean moves only the odd copy.
    for (const FileEntry& file : groupOf("b1")->files)
        if (file.isSelected)
            model->toggle(file.id);
    cleanAndWait();
    EXPECT_FALSE(fs::exists(odd));
    EXPECT_EQ(model->groups().size(), 1u) << "pruned by its raw path";

    // The second clean takes two b copies, one of them deleted just before it.
    for (const FileEntry& file : model->groups()[0].files)
        if (&file != &model->groups()[0].files[0] && !file.isSelected)
            model->toggle(file.id);
    const Path gone = model->groups()[0].files[2].url;
    // Deleted just before the clean, so its move fails.
    fs::remove(gone);
    cleanAndWait();
    ASSERT_TRUE(model->lastReport().has_value());
    // The record merges both cleans: the odd copy and one b copy trashed, one failure with its
    // detail.
    EXPECT_EQ(model->lastReport()->trashed.size(), 2u) << "one record of both cleans";
    ASSERT_EQ(model->lastReport()->failures.size(), 1u);
    EXPECT_EQ(model->lastReport()->failureDetails.size(), model->lastReport()->failures.size());
    ASSERT_EQ(model->groups().size(), 1u) << "the failed copy stays listed";
    EXPECT_TRUE(model->failureNote().startsWith(QStringLiteral("1 file couldn't be moved to the Trash.\n")));
    model->setFailureNote(QString()); // the page's alert, dismissed

    // The record clears at once; the undo then restores both and searches again, bringing back
    // both groups.
    model->undoLast();
    EXPECT_TRUE(model->restoring());
    EXPECT_FALSE(model->lastReport().has_value());
    ASSERT_TRUE(settle([&] { return !model->restoring() && model->phase() == Phase::results; }));
    EXPECT_TRUE(fs::exists(odd)) << "restored as itself";
    EXPECT_EQ(fs::file_size(odd), std::uintmax_t(kSize));
    EXPECT_EQ(model->groups().size(), 2u) << "searched again";
    EXPECT_TRUE(model->failureNote().isEmpty());
}

TEST_F(DuplicatesViewModelTest, WhileRestoringNothingElseStarts)
{
    copy("a1", 'a');
    copy("a2", 'a');
    copy("b1", 'b');
    copy("b2", 'b');
    make();
    // The Cleanup page has its own gate, never armed, and shares the clock, tracker and home.
    const auto emptyGate = std::make_shared<test::StepGate>();
    const std::unique_ptr<CleanupViewModel> cleanup = test::cleanupBeside(
        clock, tracker, home.home(), system.root(), emptyGate, std::make_shared<test::FakeWorkspace>());
    search();
    // Releasing b's chosen copy means the clean moves only the a group's copy.
    toggle(groupOf("b1")->files[1].name.native());
    cleanAndWait();
    // b's copy is chosen again, ready for a clean that must not start while restoring.
    toggle(groupOf("b1")->files[1].name.native());
    cleanup->refreshTrash();
    // Cleanup's Trash now lists the one moved copy.
    ASSERT_TRUE(settle([&] { return cleanup->trashCount() == 1; }));
    const int generation = model->generation();

    // The undo's move back out of the Trash is held.
    gate->arm(FsStep::Move);
    model->undoLast();
    ASSERT_TRUE(settle([&] { return gate->holding(); }));
    EXPECT_TRUE(model->restoring());
    EXPECT_TRUE(tracker.anyRestoring());
    // Empty Trash, a scan, a clean and a folder choice are all refused while restoring: the picker
    // gets no request and the generation holds.
    cleanup->requestEmptyTrash();
    cleanup->confirmEmptyTrash();
    EXPECT_FALSE(cleanup->emptyingTrash()) << "Cleanup's Empty Trash waits for the undo";
    model->scan();
    model->confirmClean();
    model->chooseFolder();
    EXPECT_TRUE(picker->requests().empty());
    EXPECT_EQ(model->generation(), generation);
    EXPECT_FALSE(model->cleaning());
    EXPECT_TRUE(fs::exists(home.path("Docs") / groupOf("b1")->files[1].name.native()))
        << "the chosen b copy stays while the undo runs";

    gate->release();
    // Once released, the undo ends and clears the tracker, and its follow-up search raises the
    // generation by exactly one.
    ASSERT_TRUE(settle([&] { return !model->restoring(); }));
    EXPECT_FALSE(tracker.anyRestoring());
    EXPECT_EQ(model->generation(), generation + 1) << "the follow-up search ran";
    ASSERT_TRUE(settle([&] { return model->phase() == Phase::results; }));
    EXPECT_EQ(model->groups().size(), 2u);
    EXPECT_TRUE(fs::exists(home.path("Docs/a1")) && fs::exists(home.path("Docs/a2")));
}

TEST_F(DuplicatesViewModelTest, UndoIsRefusedDuringACleanOrWhileTheTrashIsEmptied)
{
    copy("a1", 'a');
    copy("a2", 'a');
    copy("a3", 'a');
    make();
    search();
    // One copy first, so a record exists.
    toggle(groupOf("a1")->files[2].name.native());
    cleanAndWait();
    ASSERT_TRUE(model->lastReport().has_value());

    // The tracker says the Trash is being emptied, so the undo is refused and the record kept.
    tracker.setEmptyingTrash(true);
    model->undoLast();
    EXPECT_FALSE(model->restoring());
    EXPECT_TRUE(model->lastReport().has_value());
    tracker.setEmptyingTrash(false);

    // Held mid-clean, an undo is refused as well, and the record then covers both cleans.
    gate->arm(FsStep::Move);
    toggle(groupOf("a1")->files[1].name.native());
    model->confirmClean();
    ASSERT_TRUE(settle([&] { return gate->holding(); }));
    model->undoLast();
    EXPECT_FALSE(model->restoring());
    gate->release();
    ASSERT_TRUE(settle([&] { return !model->cleaning(); }));
    EXPECT_EQ(model->lastReport()->trashed.size(), 2u);
}

TEST_F(DuplicatesViewModelTest, FolderChoice)
{
    copy("a1", 'a');
    copy("a2", 'a');
    const Path other = home.folder("Other");
    make();
    search();
    // The finder's choice is cleaned first, so a record exists to be kept or dropped.
    cleanAndWait();
    ASSERT_TRUE(model->lastReport().has_value());
    const int generation = model->generation();

    // The same folder: nothing changes.
    model->chooseFolder();
    ASSERT_EQ(picker->requests().size(), 1u);
    // The request carries the page's message and starts at the current root.
    EXPECT_EQ(picker->requests()[0].message, QStringLiteral("Choose a folder to scan for duplicates"));
    EXPECT_EQ(picker->requests()[0].start->native(), home.home().native());
    // Answering with the current root keeps the generation and the record.
    picker->answer(home.home());
    EXPECT_EQ(model->generation(), generation);
    EXPECT_TRUE(model->lastReport().has_value());

    // A cancelled chooser: nothing.
    model->chooseFolder();
    picker->answer(std::nullopt);
    EXPECT_EQ(model->generation(), generation);

    // Another folder: back to idle with the record gone.
    model->chooseFolder();
    // A different folder drops results and record and sets the new root.
    picker->answer(other);
    EXPECT_EQ(model->phase(), Phase::idle);
    EXPECT_EQ(model->root().native(), other.native());
    EXPECT_FALSE(model->lastReport().has_value());
    EXPECT_TRUE(model->groups().empty());

    // Another folder during a search: back to idle; the search's texts and result are dropped.
    model->chooseFolder();
    // The search starts between the request and its answer; the answer drops it.
    model->scan();
    const QString label = model->progressLabel();
    picker->answer(home.home());
    EXPECT_EQ(model->phase(), Phase::idle);
    EXPECT_EQ(model->root().native(), home.home().native());
    drain();
    EXPECT_EQ(model->phase(), Phase::idle);
    EXPECT_TRUE(model->groups().empty());
    // Nothing the dropped search reported changes the phase, groups or progress text.
    EXPECT_EQ(model->progressLabel(), label) << "a stale progress text is dropped";

    // The next search covers the chosen folder.
    search();
    EXPECT_EQ(model->scannedRoot().native(), home.home().native());
}

TEST_F(DuplicatesViewModelTest, AnswerDuringACleanAndStaleResultsAreDropped)
{
    copy("a1", 'a');
    copy("a2", 'a');
    make();
    search();

    gate->arm(FsStep::Move);
    // The request is made before the clean; its answer lands while cleaning and leaves the root as
    // it was.
    model->chooseFolder();
    model->confirmClean();
    ASSERT_TRUE(settle([&] { return gate->holding(); }));
    model->scan();
    EXPECT_NE(model->phase(), Phase::scanning) << "scan() during a clean is ignored";
    picker->answer(home.folder("Elsewhere"));
    EXPECT_EQ(model->root().native(), home.home().native());
    gate->release();
    ASSERT_TRUE(settle([&] { return !model->cleaning(); }));

    // A search cancelled, then a newer one: only the newest lands.
    model->scan();
    // Cancel returns to idle, and draining shows the cancelled search's results are dropped.
    model->cancel();
    EXPECT_EQ(model->phase(), Phase::idle);
    drain();
    EXPECT_EQ(model->phase(), Phase::idle);
    EXPECT_TRUE(model->groups().empty());
}

TEST(FileToolCleaningTest, NotesCountFilesInTheirOwnWords)
{
    CleanReport one;
    one.failures = {QStringLiteral("a: gone")};
    // One failure: singular count line, then its detail after a newline.
    EXPECT_EQ(FileToolCleaning::cleanNote(one),
              QStringLiteral("1 file couldn't be moved to the Trash.\na: gone"));
    CleanReport two;
    two.failures = {QStringLiteral("b: busy"), QStringLiteral("c: gone")};
    // Two failures: plural count, yet only the first detail follows.
    EXPECT_EQ(FileToolCleaning::cleanNote(two),
              QStringLiteral("2 files couldn't be moved to the Trash.\nb: busy"));
    EXPECT_FALSE(FileToolCleaning::cleanNote(CleanReport{}).has_value());

    const QString tail =
        QStringLiteral(" couldn't be restored from the Trash \u2014 it may have been permanently deleted.");
    // Fields are restored, skipped, total; {1, 0, 3} leaves 3 - 1 - 0 = 2 unaccounted for,
    // reported as "2 of 3 files", while {2, 1, 3} leaves 0, so no note.
    EXPECT_EQ(FileToolCleaning::undoNote(UndoResult{0, 0, 1}), QStringLiteral("1 of 1 file") + tail);
    EXPECT_EQ(FileToolCleaning::undoNote(UndoResult{1, 0, 3}), QStringLiteral("2 of 3 files") + tail);
    EXPECT_FALSE(FileToolCleaning::undoNote(UndoResult{2, 1, 3}).has_value())
        << "skipped items are not reported";
}

// An undo of `total` items that restored `restored`; each of `stillInTrash` is an item left in the
// Trash by a failed move with that error; `gone` items are no longer there, `skipped` found their place
// taken.
UndoResult shortfall(qint64 restored, qint64 total, std::vector<int> stillInTrash, int gone = 0,
                     int skipped = 0)
{
    // Every entry gets an empty item; skipped items also get placeTaken entries, which the notes
    // leave out.
    UndoResult result{restored, skipped, total};
    for (const int error : stillInTrash)
        result.notRestored.push_back(
            NotRestored{TrashedItem{}, NotRestored::State::inTrash, Error::posix(error)});
    for (int i = 0; i < gone; ++i)
        result.notRestored.push_back(
            NotRestored{TrashedItem{}, NotRestored::State::gone, Error::posix(ENOENT)});
    for (int i = 0; i < skipped; ++i)
        result.notRestored.push_back(
            NotRestored{TrashedItem{}, NotRestored::State::placeTaken, Error::posix(EEXIST)});
    return result;
}

TEST(FileToolCleaningTest, AnUndoThatFellShortSaysWhatIsStillInTheTrashAndWhy)
{
    using Noun = FileToolCleaning::Noun;
    const QString goneTail =
        QStringLiteral(" couldn't be restored from the Trash \u2014 it may have been permanently deleted.");
    struct Row
    {
        const char* what;
        UndoResult result;
        Noun noun;
        std::optional<QString> note;
    };
    // EDQUOT reads as a full disk like ENOSPC, and EACCES and EPERM as permission. In the mixed
    // row, 6 - 1 restored - 1 skipped leaves 4 not back: 1 gone, whose line comes first, then 3
    // still in the Trash, grouped by reason with the two full-disk entries before the one
    // read-only.
    const Row rows[] = {
        {"a full disk", shortfall(280, 300, std::vector<int>(20, ENOSPC)), Noun::file,
         QStringLiteral(
             "20 of 300 files couldn't be put back \u2014 the disk is full. They are still in the Trash.")},
        {"a full quota", shortfall(2, 3, {EDQUOT}), Noun::item,
         QStringLiteral(
             "1 of 3 items couldn't be put back \u2014 the disk is full. It is still in the Trash.")},
        {"a read-only volume, one of one", shortfall(0, 1, {EROFS}), Noun::file,
         QStringLiteral(
             "1 of 1 file couldn't be put back \u2014 the volume is read-only. It is still in the Trash.")},
        {"permission", shortfall(0, 2, {EACCES, EPERM}), Noun::item,
         QStringLiteral(
             "2 of 2 items couldn't be put back \u2014 permission to write there was denied. They are "
             "still in the Trash.")},
        {"any other reason", shortfall(1, 2, {EIO}), Noun::file,
         QStringLiteral(
             "1 of 2 files couldn't be put back \u2014 the move failed. It is still in the Trash.")},
        {"kept by the safety rules: a folder on the way changed", shortfall(0, 1, {ECANCELED}), Noun::item,
         QStringLiteral(
             "1 of 1 item couldn't be put back \u2014 a folder on the way has changed. It is still in "
             "the Trash.")},
        {"its place filled by the same undo", shortfall(1, 2, {EEXIST}), Noun::file,
         QStringLiteral(
             "1 of 2 files couldn't be put back \u2014 a file this undo put back is in the way. It is "
             "still in the Trash.")},
        {"gone only, as listed", shortfall(1, 3, {}, 2), Noun::file,
         QStringLiteral("2 of 3 files") + goneTail},
        {"gone, counted only", UndoResult{0, 0, 1}, Noun::item, QStringLiteral("1 of 1 item") + goneTail},
        {"gone, still there for two reasons, and skipped", shortfall(1, 6, {ENOSPC, EROFS, ENOSPC}, 1, 1),
         Noun::file,
         QStringLiteral("1 of 6 files") + goneTail +
             QStringLiteral(
                 "\n2 of 6 files couldn't be put back \u2014 the disk is full. They are still in the "
                 "Trash.\n1 of 6 files couldn't be put back \u2014 the volume is read-only. It is still "
                 "in the Trash.")},
        {"everything back or skipped", shortfall(2, 3, {}, 0, 1), Noun::file, std::nullopt},
    };
    // Each row's label is printed when its note differs.
    for (const Row& row : rows)
        EXPECT_EQ(FileToolCleaning::restoreShortfallNote(row.result, row.noun), row.note) << row.what;
}

} // namespace
} // namespace qm
