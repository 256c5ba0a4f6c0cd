// Undo gives back what a clean took, over a whole generated desktop home, for every module that moves
// things: each module's real model selects everything it offers, cleans, and undoes; every entry of the
// home must then be as before (path, type, size, content, mode, link target) and the Trash must hold
// what it held before. The same round trip with the undo interrupted by the volume turning read-only,
// and with a folder on an item's way replaced by a link before the undo, must end the same once the
// volume is writable again and the folder is back.
#include "ModuleTable.h"
#include "core/junk/CleanupScanner.h"
#include "support/DesktopHome.h"
#include "support/EventLoopWait.h"
#include "support/FakeAppLocator.h"
#include "support/FixtureHome.h"
#include "support/HomeSnapshot.h"
#include "support/ScratchMount.h"
#include "support/TempTree.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <set>

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::HomeSnapshot;
using test::ModuleRow;
using test::ModuleRun;

const char* const kTrash = ".local/share/Trash";
// A generous bound for one step of a model over the small home; the steps take well under a second.
constexpr int kStepMs = 60'000;

// The generated home on a tmpfs of its own (so a test can turn it read-only), the system root beside
// it, and the module's model over both. Where mounting is refused the home stays on the temp folder's
// volume and only the interrupted undo skips.
class UndoRoundTrip : public ::testing::TestWithParam<ModuleRow>
{
protected:
    void SetUp() override
    {
        // A held job must never keep the next one from running.
        test::widenPool();
        volume.emplace(test::ScratchMount::tmpfs(home.home(), 0, 64));
        const std::string failure = test::generateDesktopHome(home.home(), system.root());
        ASSERT_EQ(failure, "");
        // Something the user trashed before: it must be there, as it was, after every undo.
        home.fileWithContent(std::string(kTrash) + "/files/old draft.odt", "a draft from last week\n");
        home.fileWithContent(std::string(kTrash) + "/info/old draft.odt.trashinfo",
                             "[Trash Info]\nPath=" + QByteArray::fromStdString(home.home().native()) +
                                 "/Documents/old%20draft.odt\nDeletionDate=2026-12-01T10:00:00\n");
        homeBefore = HomeSnapshot::of(home.home(), {kTrash});
        trashBefore = HomeSnapshot::of(home.path(kTrash));
        trashItemsBefore = trashItems();

        test::PromiseHome at{home.home(), system.root(), clock, tracker};
        at.trashHook = [this](FsStep step, const Path&) {
            if (step == FsStep::Move && undoing.load() && ++undoMoves == stopAtMove.load()) {
                ASSERT_TRUE(volume->setReadOnly(true));
            }
        };
        run = GetParam().make(at);
    }

    void TearDown() override
    {
        if (volume && volume->mounted())
            volume->setReadOnly(false);
        run.reset();
        test::drain();
    }

    int trashItems() const
    {
        const fs::path files = home.path(std::string(kTrash) + "/files");
        if (!fs::exists(files))
            return 0;
        return static_cast<int>(std::distance(fs::directory_iterator(files), fs::directory_iterator()));
    }

    bool settleIdle()
    {
        return test::settle([&] { return !run->busy(); }, kStepMs);
    }

    // Scans and selects everything offered; answers the number of items.
    int scanAndSelect()
    {
        run->scan();
        EXPECT_TRUE(settleIdle()) << "the scan never ended";
        return run->selectEverything();
    }

    // One clean of round `round`; answers how many items it put in the Trash.
    int clean(int round)
    {
        const int before = trashItems();
        run->chooseRound(round);
        run->clean();
        EXPECT_TRUE(settleIdle()) << "the clean never ended";
        EXPECT_TRUE(run->canUndo()) << "no undo offered after the clean; note: " << run->note().toStdString();
        // QM_PROMISE_LIST=1 lists what each clean took, for a person reading the run.
        if (qEnvironmentVariableIsSet("QM_PROMISE_LIST")) {
            for (const std::string& original : trashedOriginals())
                std::cout << "  trashed: " << original << std::endl;
        }
        return trashItems() - before;
    }

    void undo()
    {
        run->undo();
        EXPECT_TRUE(settleIdle()) << "the undo never ended";
    }

    // The home as before, the Trash as before; prints how many items went and came back.
    void expectAsBefore(const char* pass, int went)
    {
        const int left = trashItems() - trashItemsBefore;
        std::cout << "[ round trip ] " << GetParam().name << " (" << pass << "): " << went << " items went, "
                  << went - left << " came back" << std::endl;
        RecordProperty("went", went);
        RecordProperty("cameBack", went - left);
        EXPECT_EQ(HomeSnapshot::differences(homeBefore, HomeSnapshot::of(home.home(), {kTrash})), "")
            << "the home is not as it was";
        EXPECT_EQ(HomeSnapshot::differences(trashBefore, HomeSnapshot::of(home.path(kTrash))), "")
            << "the Trash does not hold what it held";
        EXPECT_EQ(left, 0) << "still in the Trash; note: " << run->note().toStdString();
    }

    // Scans, selects everything the module offers, then for each round cleans and runs `undoing` (given
    // the round and how many items its clean moved), which undoes as its pass does; after it everything
    // must be back, nothing on offer, and at the end the home and the Trash as before.
    void roundTrips(const char* pass, const std::function<void(int round, int moved)>& undoing)
    {
        ASSERT_GT(scanAndSelect(), 0) << "the module offers nothing on the generated home";
        int went = 0;
        for (int round = 0; round < run->rounds(); ++round) {
            const int moved = clean(round);
            went += moved;
            undoing(round, moved);
            EXPECT_FALSE(run->canUndo())
                << "round " << round << ": everything came back, yet an undo is offered";
        }
        EXPECT_GT(went, 0);
        expectAsBefore(pass, went);
    }

    // After an undo that could not bring everything back because `why`: the rest is still in the Trash,
    // the page says so, and it stays on offer.
    void expectKeptOnOffer(int round, const char* why)
    {
        EXPECT_GT(trashItems(), trashItemsBefore)
            << "round " << round << ": everything came back though " << why;
        EXPECT_NE(run->note().toStdString(), "")
            << "round " << round << ": what is still in the Trash is not said";
        EXPECT_TRUE(run->canUndo()) << "round " << round << ": what is still in the Trash is not on offer";
    }

    // The originals (absolute paths, as recorded) of the items the clean put in the Trash.
    std::vector<std::string> trashedOriginals() const
    {
        std::vector<std::string> originals;
        const fs::path info = home.path(std::string(kTrash) + "/info");
        for (const fs::directory_entry& entry : fs::directory_iterator(info)) {
            QFile file(QString::fromStdString(entry.path().native()));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (line.startsWith("Path=") && !line.endsWith("/Documents/old%20draft.odt"))
                    originals.push_back(QByteArray::fromPercentEncoding(line.mid(5)).toStdString());
            }
        }
        return originals;
    }

    test::FixtureHome home;
    test::TempTree system;
    // Declared after the home, so it is detached before the home's tree is removed.
    std::optional<test::ScratchMount> volume;
    test::FakeClock clock;
    RestoreTracker tracker;
    std::atomic<bool> undoing{false};
    std::atomic<int> undoMoves{0};
    std::atomic<int> stopAtMove{0};
    HomeSnapshot homeBefore;
    HomeSnapshot trashBefore;
    int trashItemsBefore = 0;
    std::unique_ptr<ModuleRun> run;
};

TEST_P(UndoRoundTrip, CleaningEverythingOfferedAndUndoingLeavesTheHomeAsItWas)
{
    // What removed applications left: two Flatpaks' folders and a Debian package's; the four other
    // removed packages' folders are decoys the system still answers to.
    const std::set<QString> left{QStringLiteral("Flatpak Data \u00B7 us.zoom.Zoom"),
                                 QStringLiteral("Flatpak Data \u00B7 org.gimp.GIMP"),
                                 QStringLiteral("Config \u00B7 skypeforlinux")};
    const auto leftovers = [&] {
        const std::vector<JunkCategory> found =
            CleanupScanner(FileSystem(), home.home(), system.root(), std::make_shared<test::FakeAppLocator>())
                .scanAll({JunkKind::appLeftovers}, {}, {});
        std::set<QString> names;
        for (const ScanItem& item : found.front().items)
            names.insert(item.name);
        return names;
    };
    ASSERT_EQ(leftovers(), left) << "before the round trip";

    roundTrips("whole", [&](int round, int) {
        undo();
        EXPECT_EQ(run->note().toStdString(), "") << "round " << round;
    });
    // Moving things out of them and back wrote nothing in them: they are still on offer.
    EXPECT_EQ(leftovers(), left) << "after the round trip";
}

// The volume turns read-only halfway through the undo: what could not come back stays in the Trash,
// on offer; the second undo, once the volume is writable again, brings it back.
TEST_P(UndoRoundTrip, AnUndoInterruptedByAReadOnlyVolumeEndsTheSameOnTheSecondUndo)
{
    QM_SKIP_UNLESS_SCRATCH_MOUNTED(*volume);
    roundTrips("interrupted", [&](int round, int moved) {
        undoMoves = 0;
        stopAtMove = std::max(1, moved / 2);
        undoing = true;
        undo();
        undoing = false;
        expectKeptOnOffer(round, "the volume turned read-only");
        ASSERT_TRUE(volume->setReadOnly(false));
        undo();
    });
}

// Before the undo, the folder that held an item is replaced by a link to where that folder now lies:
// the undo refuses the item, says so and keeps it on offer (it lies intact in the Trash); with the
// folder back, the second undo brings it back.
TEST_P(UndoRoundTrip, AnItemWhoseFolderBecameALinkStaysOnOfferUntilTheFolderIsBack)
{
    bool linked = false;
    roundTrips("folder linked", [&](int round, int) {
        // The deepest folder that held an item of the clean and is still there, below the home itself.
        std::optional<fs::path> folder;
        for (const std::string& original : trashedOriginals()) {
            const fs::path parent = fs::path(original).parent_path();
            if (parent != home.home() && fs::is_directory(fs::symlink_status(parent)) &&
                (!folder || parent.native().size() > folder->native().size()))
                folder = parent;
        }
        if (folder) {
            linked = true;
            const fs::path aside = folder->native() + ".moved";
            fs::rename(*folder, aside);
            fs::create_directory_symlink(aside.filename(), *folder);
            undo();
            expectKeptOnOffer(round, "a folder on an item's way became a link");
            fs::remove(*folder);
            fs::rename(aside, *folder);
        }
        undo();
    });
    if (!linked)
        GTEST_SKIP() << "every item the module took lay directly in the home: no folder to replace";
}

INSTANTIATE_TEST_SUITE_P(EveryModule, UndoRoundTrip, ::testing::ValuesIn(test::moduleRows()),
                         [](const ::testing::TestParamInfo<ModuleRow>& info) { return info.param.name; });

} // namespace
} // namespace qm
