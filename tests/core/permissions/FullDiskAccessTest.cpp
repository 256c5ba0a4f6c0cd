#include "core/permissions/FullDiskAccess.h"

#include "support/BlockingPlace.h"
#include "support/FakeClock.h"
#include "support/FixtureHome.h"
#include "support/PrivilegeDrop.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace qm {
namespace {

TEST(FullDiskAccess, TheHomeMustBeAFolderAndOtherPlacesMayBeMissing)
{
    test::FixtureHome fixture;
    // A fresh home holds none of its XDG or user folders: nothing there refuses to be read.
    EXPECT_TRUE(FullDiskAccess::isGranted(fixture.places()));
    // A file where a user folder belongs is nothing to read either.
    fixture.file("Documents", 10);
    EXPECT_TRUE(FullDiskAccess::isGranted(fixture.places()));

    test::TempTree tree;
    EXPECT_FALSE(FullDiskAccess::isGranted(Places::resolve(tree.path("no-home"), {})));
    EXPECT_FALSE(FullDiskAccess::isGranted(Places::resolve(tree.file("a-file", 10), {})));
}

// Each case closes one folder of a home where every place exists (root's, mode 0700, or 0711:
// traversable yet not listable) and asks the probe as another user.
TEST(FullDiskAccess, AnyPlaceAScanStartsFromThatCannotBeOpenedDeniesAccess)
{
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    struct Case
    {
        const char* what;
        const char* closed; // below the home; empty: nothing closed
        mode_t mode;
        bool granted;
    };
    const std::vector<Case> cases = {
        {"every place readable", "", 0700, true},
        {"the home itself", ".", 0700, false},
        {"the home traversable but not listable", ".", 0711, false},
        {"the cache home", ".cache", 0700, false},
        {"the config home", ".config", 0700, false},
        {"the data home", ".local/share", 0700, false},
        {"the state home", ".local/state", 0700, false},
        {"the folder above the data and state homes", ".local", 0700, false},
        {"that folder traversable but not listable", ".local", 0711, true},
        {"Documents", "Documents", 0700, false},
        {"Downloads", "Downloads", 0711, false},
        {"the music folder user-dirs.dirs names", "Tunes", 0700, false},
        {"the default music folder user-dirs.dirs moved away from", "Music", 0700, true},
        {"a folder deeper inside the cache home", ".cache/x", 0700, true},
        {"a folder deeper inside Documents", "Documents/private", 0700, true},
        {"a hidden folder that is no place of its own", ".ssh", 0700, true},
    };
    for (const Case& c : cases) {
        test::FixtureHome fixture;
        for (const char* folder :
             {".cache/x", ".config", ".local/share", ".local/state", "Desktop", "Downloads", "Templates",
              "Public", "Documents/private", "Music", "Pictures", "Videos", "Tunes", ".ssh"})
            fixture.folder(folder);
        fixture.fileWithContent(".config/user-dirs.dirs",
                                "XDG_MUSIC_DIR=\"$HOME/Tunes\"\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n");
        const Places places = fixture.places();
        if (!std::string(c.closed).empty())
            fixture.chmod(fixture.path(c.closed), c.mode);
        bool granted = !c.granted;
        {
            test::DroppedPrivileges dropped;
            granted = FullDiskAccess::isGranted(places);
        }
        EXPECT_EQ(granted, c.granted) << c.what;
    }
}

// A place that does not answer (a share whose server went away), the home or one of its folders,
// holds the probe only until its time limit and then counts as "can't tell", never as refused. While
// that open is still out, a new probe does not open the place again and answers at once; once the place
// answers again, so does the probe.
TEST(FullDiskAccess, APlaceThatDoesNotAnswerInTimeCannotBeToldAndIsNeverDenied)
{
    using Answer = FullDiskAccess::Answer;
    for (const char* stalled : {"Music", "."}) {
        test::FixtureHome fixture;
        fixture.folder("Music");
        const Places places = fixture.places();
        test::BlockingPlace share(std::string(stalled) == "." ? places.home() : fixture.path(stalled));
        const FileSystem fs(share.hook());
        test::FakeClock clock;

        auto answer =
            std::async(std::launch::async, [&] { return FullDiskAccess::probe(places, fs, clock); });
        for (int i = 0; i < 500 && !share.holding(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(share.holding()) << stalled;
        EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout) << stalled;
        clock.advance(FullDiskAccess::kProbeLimit);
        ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready) << stalled;
        EXPECT_EQ(answer.get(), Answer::cannotTell) << stalled;

        ASSERT_TRUE(share.holding()) << stalled;
        EXPECT_EQ(FullDiskAccess::probe(places, fs, clock), Answer::cannotTell) << stalled;
        EXPECT_EQ(share.calls(), 1) << stalled;

        share.release();
        Answer again = Answer::cannotTell;
        for (int i = 0; i < 500 && again == Answer::cannotTell; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            again = FullDiskAccess::probe(places, fs, clock);
        }
        EXPECT_EQ(again, Answer::granted) << stalled;
    }
}

} // namespace
} // namespace qm
