// A bounded walk (DirectoryWalk::Limits::readLimit) over a tree with one folder that stops answering
// at one step of its reading: the walking thread is back within the limit with that folder left out
// and said (ETIMEDOUT) and everything else walked; the stuck read keeps one reader thread, a second walk
// waits for that read rather than starting another, a stop gives the walking thread back at once, and
// once the folder answers again the next walk reads it whole.
#include "core/cleaning/FolderReader.h"

#include "core/cleaning/DirectoryWalk.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

namespace qm {
namespace {

using namespace std::chrono_literals;

constexpr auto kLimit = 300ms;
// What a walk may take beyond its waits for the limit on a loaded machine.
constexpr auto kMargin = 2s;

// Where the place stops answering.
enum class Stall { none, open, list, examine };

// Holds every thread that reads the held path at the held step until released (at most a minute, so a
// fault ends in a failed check).
struct Hold
{
    std::mutex mutex;
    std::condition_variable changed;
    Stall step = Stall::none;
    std::string path;
    bool released = false;
    int holding = 0;
    int calls = 0;
};

Hold g_hold;

void hold(Stall step, std::string_view path)
{
    std::unique_lock lock(g_hold.mutex);
    if (step != g_hold.step || path != g_hold.path)
        return;
    ++g_hold.calls;
    ++g_hold.holding;
    g_hold.changed.wait_for(lock, 60s, [] { return g_hold.released; });
    --g_hold.holding;
}

void holdAtOpen(std::string_view folder)
{
    hold(Stall::open, folder);
}

void holdAtStep(DirectoryWalk::ReadStep step, std::string_view path)
{
    hold(step == DirectoryWalk::ReadStep::List ? Stall::list : Stall::examine, path);
}

struct Row
{
    const char* name;
    Stall stall;
    int threads;
    bool sorted;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

class BoundedWalk : public ::testing::TestWithParam<Row>
{
protected:
    void SetUp() override
    {
        for (const char* folder : {"a", "a/deep", "b", "stuck/inner", "z"})
            tree.file(std::string(folder) + "/f", 4096);
        tree.file("stuck/g", 4096);
        const Row& row = GetParam();
        std::string held = tree.path("stuck").native();
        if (row.stall == Stall::examine)
            held += "/g";
        {
            const std::lock_guard lock(g_hold.mutex);
            g_hold.step = row.stall;
            g_hold.path = held;
            g_hold.released = false;
            g_hold.holding = 0;
            g_hold.calls = 0;
        }
        DirectoryWalk::setFolderHook(&holdAtOpen);
        DirectoryWalk::setStepHook(&holdAtStep);
    }
    void TearDown() override
    {
        release();
        // The stuck reads return and leave the registry.
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (FolderReads::count() > 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(10ms);
        DirectoryWalk::setFolderHook(nullptr);
        DirectoryWalk::setStepHook(nullptr);
    }
    static void release()
    {
        {
            const std::lock_guard lock(g_hold.mutex);
            g_hold.released = true;
        }
        g_hold.changed.notify_all();
    }
    static int holding()
    {
        const std::lock_guard lock(g_hold.mutex);
        return g_hold.holding;
    }
    static int calls()
    {
        const std::lock_guard lock(g_hold.mutex);
        return g_hold.calls;
    }

    // One walk's findings.
    struct Walked
    {
        std::set<std::string> entries;
        std::set<std::string> unanswered; // folders said not to answer (ETIMEDOUT)
        std::set<std::string> otherErrors;
        std::chrono::milliseconds took{0};
        bool ok = false;
    };

    Walked walk(std::stop_token stop = {})
    {
        const Row& row = GetParam();
        DirectoryWalk::Limits limits;
        limits.readLimit = kLimit;
        limits.threads = row.threads;
        limits.sortedNames = row.sorted;
        limits.splitLargeFolders = !row.sorted;
        limits.parallelAfterEntries = 1;
        std::mutex mutex;
        Walked walked;
        const auto start = std::chrono::steady_clock::now();
        walked.ok =
            DirectoryWalk(limits)
                .run(
                    tree.root(), stop,
                    [&](const DirectoryWalk::Entry& entry) {
                        const std::lock_guard lock(mutex);
                        walked.entries.insert(
                            std::string(entry.path.substr(tree.root().native().size() + 1)));
                        return DirectoryWalk::Action::Continue;
                    },
                    [&](std::string_view path, const Error& error) {
                        const std::lock_guard lock(mutex);
                        const std::string relative(path.substr(tree.root().native().size() + 1));
                        (error.isPosix(ETIMEDOUT) ? walked.unanswered : walked.otherErrors).insert(relative);
                    })
                .ok();
        walked.took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        return walked;
    }

    test::TempTree tree;
};

const std::set<std::string> kOutside{"a", "a/f", "a/deep", "a/deep/f", "b", "b/f", "z", "z/f"};
const std::set<std::string> kInside{"stuck/g", "stuck/inner", "stuck/inner/f"};

TEST_P(BoundedWalk, AFolderThatStopsAnsweringIsLeftOutWithinTheLimit)
{
    const Row& row = GetParam();
    const Walked first = walk();
    EXPECT_TRUE(first.ok);
    EXPECT_TRUE(first.otherErrors.empty());
    for (const std::string& entry : kOutside)
        EXPECT_TRUE(first.entries.contains(entry)) << entry << " was not walked";
    EXPECT_TRUE(first.entries.contains("stuck")) << "the folder itself is an entry of its parent";
    if (row.stall == Stall::none) {
        EXPECT_LT(first.took, kMargin);
        EXPECT_TRUE(first.unanswered.empty());
        for (const std::string& entry : kInside)
            EXPECT_TRUE(first.entries.contains(entry)) << entry;
        return;
    }
    EXPECT_LT(first.took, kLimit + kMargin) << "the walk waited for the folder past the limit";
    EXPECT_EQ(first.unanswered, std::set<std::string>{"stuck"});
    for (const std::string& entry : kInside)
        EXPECT_FALSE(first.entries.contains(entry)) << entry << " came from a folder that did not answer";
    EXPECT_EQ(holding(), 1);
    EXPECT_EQ(FolderReads::count(), 1);
    EXPECT_EQ(FolderReader::heldThreads(), 1);

    // A second walk while the read is still out waits for that read and starts none of its own.
    const Walked second = walk();
    EXPECT_LT(second.took, kLimit + kMargin);
    EXPECT_EQ(second.unanswered, std::set<std::string>{"stuck"});
    EXPECT_EQ(calls(), 1) << "a second read of a folder still out was started";
    EXPECT_EQ(FolderReader::heldThreads(), 1) << "another reader thread was left in the folder";

    // A stop while the walk waits for the folder gives the walking thread back at once.
    std::stop_source stop;
    std::jthread stopper([&] {
        std::this_thread::sleep_for(kLimit / 3);
        stop.request_stop();
    });
    const Walked stopped = walk(stop.get_token());
    EXPECT_LT(stopped.took, kLimit) << "the stop waited for the folder";
    EXPECT_TRUE(stopped.unanswered.empty()) << "a stopped walk said the folder did not answer";

    // Once the folder answers, its read leaves the registry and the next walk reads it whole.
    release();
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (FolderReads::count() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(FolderReads::count(), 0);
    EXPECT_EQ(FolderReader::heldThreads(), 0);
    const Walked after = walk();
    EXPECT_TRUE(after.unanswered.empty());
    for (const std::string& entry : kInside)
        EXPECT_TRUE(after.entries.contains(entry)) << entry;
}

INSTANTIATE_TEST_SUITE_P(Stalls, BoundedWalk,
                         ::testing::Values(Row{"Answers", Stall::none, 1, true},
                                           Row{"StallsAtOpen", Stall::open, 1, true},
                                           Row{"StallsAtListing", Stall::list, 1, true},
                                           Row{"StallsAtExamination", Stall::examine, 1, true},
                                           Row{"StallsAtOpenWithHelpers", Stall::open, 4, false},
                                           Row{"StallsAtListingWithHelpers", Stall::list, 4, false},
                                           Row{"StallsAtExaminationWithHelpers", Stall::examine, 4, false}),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

// Where every folder answers, a bounded walk reports what a walk on the walking threads reports: the same
// entries with the same statuses (in the same order, sorted on one thread), each once, and the same
// errors, over a folder read in several batches, a chain deeper than the descriptor budget (reopened on
// the way up), a link and a FIFO; and it leaves no reader held.
TEST(BoundedWalkTest, AnsweringFoldersAreWalkedAsByTheWalkingThreads)
{
    test::TempTree tree;
    for (int i = 0; i < 3000; ++i)
        tree.file("big/f" + std::to_string(i), i % 3 == 0 ? 4096 : 0);
    std::string chain = "chain";
    for (int depth = 0; depth < 30; ++depth) {
        chain += "/d" + std::to_string(depth);
        tree.file(chain + "/f", 512);
    }
    tree.symlink("big", "link");
    tree.fifo("pipe");
    tree.file("top", 100);

    struct Walked
    {
        std::mutex mutex;
        std::vector<std::string> order;
        std::map<std::string, std::pair<int, qint64>> entries; // path -> visits, allocated bytes
        std::set<std::pair<std::string, int>> errors;
    };
    const auto walk = [&](int threads, bool sorted, int maxOpen, std::chrono::milliseconds limit) {
        auto walked = std::make_unique<Walked>();
        DirectoryWalk::Limits limits;
        limits.threads = threads;
        limits.sortedNames = sorted;
        limits.splitLargeFolders = !sorted;
        limits.parallelAfterEntries = 1;
        limits.maxOpenFolders = maxOpen;
        limits.readLimit = limit;
        const bool ok = DirectoryWalk(limits)
                            .run(
                                tree.root(), {},
                                [&](const DirectoryWalk::Entry& entry) {
                                    const std::lock_guard lock(walked->mutex);
                                    walked->order.emplace_back(entry.path);
                                    auto& [visits, bytes] = walked->entries[std::string(entry.path)];
                                    ++visits;
                                    bytes = entry.status.allocated;
                                    return DirectoryWalk::Action::Continue;
                                },
                                [&](std::string_view path, const Error& error) {
                                    const std::lock_guard lock(walked->mutex);
                                    walked->errors.emplace(std::string(path), error.code());
                                })
                            .ok();
        EXPECT_TRUE(ok);
        return walked;
    };
    for (const auto& [threads, sorted, maxOpen] : {std::tuple{1, true, 64}, std::tuple{1, true, 2},
                                                   std::tuple{4, false, 2}, std::tuple{4, false, 64}}) {
        SCOPED_TRACE("threads " + std::to_string(threads) + ", sorted " + std::to_string(sorted) +
                     ", folders open " + std::to_string(maxOpen));
        const auto plain = walk(threads, sorted, maxOpen, 0ms);
        const auto bounded = walk(threads, sorted, maxOpen, 5s);
        EXPECT_EQ(bounded->entries, plain->entries);
        EXPECT_EQ(bounded->errors, plain->errors);
        EXPECT_EQ(plain->entries.size(), std::size_t(3000 + 1 + 60 + 3 + 1));
        if (threads == 1) {
            EXPECT_EQ(bounded->order, plain->order);
        }
    }
    EXPECT_EQ(FolderReader::heldThreads(), 0);
    EXPECT_EQ(FolderReads::count(), 0);
}

} // namespace
} // namespace qm
