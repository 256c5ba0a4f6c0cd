/*
 * Tests FileScanner::streamChildren, which sizes each visible child of a folder and reports
 * entries and progress through two callbacks. Streamed::of runs one call and records every
 * callback in order, noting whether any came from another thread or began while another was still
 * running; expectOrder then checks the (0, n), entry, (m, n) sequence. Expected sizes come from
 * oracle, which asks du about each child through test::duAllocatedSize. Services set walk threads,
 * width, a dataless predicate and a checkpoint hook, which the instrumented and cancel tests use
 * to count concurrent sizings, hold sizers or request a stop.
 */
#include "core/files/FileScanner.h"
#include "platform/UniqueFd.h"
#include "support/PrivilegeDrop.h"
#include "support/SizeOracle.h"
#include "support/TempTree.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace qm {
namespace {

using Progress = std::pair<qint64, qint64>;

// Everything one streamChildren call reported, in order, with a check that every callback came from
// the calling thread.
struct Streamed
{
    // An event holds either an entry, with progress left at (-1, -1), or a progress pair with no
    // entry; whether entry is set tells which callback produced it.
    struct Event
    {
        std::optional<SizedEntry> entry;
        Progress progress{-1, -1};
    };
    std::vector<Event> events;
    // Keyed by the native name so that non-UTF-8 names such as "a\xff" are looked up byte for
    // byte; emplace keeps the first entry if a name repeats.
    std::map<std::string, SizedEntry> byName; // raw name -> entry
    bool result = false;
    bool foreignThread = false;
    bool overlapping = false; // a callback began while another had not returned

    // `watch`, when given, sees each event from inside its callback.
    static Streamed of(const FileScanner& scanner, const Path& folder, std::stop_token stop = {},
                       const std::function<void(const Event&)>& watch = {})
    {
        Streamed s;
        const auto caller = std::this_thread::get_id();
        // Set on entering each callback and cleared on leaving it; exchange returning true means a
        // callback started before the previous one returned.
        std::atomic<bool> inside = false;
        const auto record = [&](Event event) {
            s.overlapping |= inside.exchange(true);
            s.foreignThread |= std::this_thread::get_id() != caller;
            if (event.entry)
                s.byName.emplace(event.entry->name.native(), *event.entry);
            s.events.push_back(event);
            if (watch)
                watch(event);
            // Cleared only after watch returns, so a watch that blocks still counts as being
            // inside the callback.
            inside.store(false);
        };
        // The tests below expect false for a folder that could be listed, including one that was
        // stopped, and true for a missing or unlistable one.
        s.result = scanner.streamChildren(
            folder,
            [&](const SizedEntry& e) {
                record({e, {-1, -1}});
            },
            [&](qint64 m, qint64 n) {
                record({std::nullopt, {m, n}});
            },
            stop);
        return s;
    }

    // Keeps only the progress events, e.g. a two-child folder where one child has no blocks gives
    // {(0,2), (1,2), (2,2)}.
    std::vector<Progress> progress() const
    {
        std::vector<Progress> out;
        for (const Event& e : events) {
            if (!e.entry)
                out.push_back(e.progress);
        }
        return out;
    }

    // One (0, n) first, then per sizing an optional entry immediately followed by (m, n), m = 1, 2, ...
    void expectOrder(qint64 n) const
    {
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front().progress, Progress(0, n));
        qint64 m = 0;
        // Starts at 1 because event 0 must be (0, n). Entries do not advance m, so each progress
        // must be exactly one more than the previous; the loop does not require m to reach n,
        // which lets stopped runs use it.
        for (std::size_t i = 1; i < events.size(); ++i) {
            if (events[i].entry) {
                // An entry as the very last event fails here, since its progress can never follow.
                ASSERT_LT(i + 1, events.size()) << "an entry must be followed by its progress";
                EXPECT_FALSE(events[i + 1].entry) << "two entries without progress between them";
                continue;
            }
            EXPECT_EQ(events[i].progress, Progress(++m, n)) << "event " << i;
        }
        EXPECT_FALSE(foreignThread);
        EXPECT_FALSE(overlapping);
    }
};

// The oracle: a folder child's bytes are du's total less the folder's own blocks (which the sizer does
// not count), anything else du's total; one du per child.
qint64 oracle(const Path& child)
{
    struct stat st;
    if (::lstat(child.c_str(), &st) != 0)
        throw std::runtime_error("lstat " + child.native());
    const qint64 du = test::duAllocatedSize(child);
    // st_blocks counts 512-byte units: a folder with a du total of 20480 and 8 blocks of its own
    // gives 20480 - 4096 = 16384.
    return S_ISDIR(st.st_mode) ? du - qint64(st.st_blocks) * 512 : du;
}

// Services for a scanner with the given walk threads and width; home points at a path that does
// not exist.
FileScanner::Services withThreads(int walkThreads, int width = 0)
{
    FileScanner::Services services;
    services.home = "/nonexistent-home";
    services.walkThreads = walkThreads;
    services.width = width;
    return services;
}

// Builds a mix of hard links, sparse files, a symlink, hidden names, a package, a non-UTF-8 name,
// a FIFO and a child of 3000 files, then checks each visible child against the oracle with one and
// with four walk threads.
TEST(StreamChildrenTest, SizesEachChildAsDuDoes)
{
    test::TempTree tree;
    tree.file("a/one", 5000);
    tree.file("a/deep/er/two", 70'000);
    tree.hardLink("a/one", "a/one-again");  // once within a child
    tree.hardLink("a/one", "b/same-inode"); // and once again in another child
    tree.file("b/own", 3000);
    tree.sparseFile("a/sparse", 40'000'000);
    tree.symlink("one", "a/link");
    tree.file("a/.hidden-inside", 9000);           // hidden inside a child: counted
    tree.file(".hidden-child/x", 9000);            // a hidden child: not listed
    tree.file("X.app/Contents/MacOS/bin", 20'000); // a package: sized in full
    tree.nonUtf8File(tree.nonUtf8Folder(), 4000);
    tree.file("top.bin", 10'000);
    tree.file("zero", 0); // no blocks: not delivered, still measured
    tree.folder("empty"); // nothing below: not delivered
    tree.fifo("pipe");
    tree.sparseFile("sparse-top", 1'000'000);
    // A child large enough for its walk to take helper threads, its hard links met late.
    for (int i = 0; i < 3000; ++i)
        tree.file("many/f" + std::to_string(i % 30) + "/" + std::to_string(i), i % 7 == 0 ? 5000 : 0);
    tree.hardLink("many/f0/0", "many/f29/late-link");
    tree.hardLink("many/f0/0", "many/f28/late-link");

    // The ten visible children in byte order; n counts all of them, even those that end up not
    // delivered, such as zero and empty.
    const std::vector<std::string> listed{"X.app", "a",    "a\xff",      "b",       "empty",
                                          "many",  "pipe", "sparse-top", "top.bin", "zero"};
    for (const int threads : {1, 4}) {
        SCOPED_TRACE("walk threads " + std::to_string(threads));
        const Streamed s = Streamed::of(FileScanner(withThreads(threads)), tree.root());
        EXPECT_FALSE(s.result);
        s.expectOrder(qint64(listed.size()));
        for (const std::string& name : listed) {
            const Path child = tree.root() / name;
            const qint64 expected = oracle(child);
            const auto found = s.byName.find(name);
            // A child whose oracle size is 0 must be left out of byName, though its progress step
            // is still reported.
            if (expected == 0) {
                EXPECT_EQ(found, s.byName.end()) << name << " has no blocks and must not be delivered";
                continue;
            }
            ASSERT_NE(found, s.byName.end()) << name;
            const SizedEntry& e = found->second;
            EXPECT_EQ(e.bytes, expected) << name;
            EXPECT_EQ(e.url, child) << name;
            // symlink_status does not follow links, so a link to a folder would count as not a
            // directory.
            EXPECT_EQ(e.isDirectory, std::filesystem::is_directory(std::filesystem::symlink_status(child)))
                << name;
            EXPECT_FALSE(e.unreadable) << name;
            EXPECT_EQ(e.fraction, 0) << name;
        }
        EXPECT_FALSE(s.byName.count(".hidden-child"));
        EXPECT_FALSE(s.byName.count("zero"));
        EXPECT_FALSE(s.byName.count("empty"));
        // The last step reaches 10 of 10: every visible child, delivered or not, advances
        // progress.
        EXPECT_EQ(s.progress().back(), Progress(10, 10));
    }
}

// A folder with only hidden names lists nothing and reports just (0, 0); a folder that does not
// exist reports the same progress but returns true.
TEST(StreamChildrenTest, EmptyAndHiddenOnlyFoldersGiveZeroOfZero)
{
    test::TempTree tree;
    tree.folder("empty");
    tree.file("hidden-only/.a", 100);
    for (const char* folder : {"empty", "hidden-only"}) {
        const Streamed s = Streamed::of(FileScanner(), tree.path(folder));
        EXPECT_FALSE(s.result) << folder;
        EXPECT_EQ(s.progress(), std::vector<Progress>{Progress(0, 0)}) << folder;
        EXPECT_TRUE(s.byName.empty()) << folder;
    }
    const Streamed missing = Streamed::of(FileScanner(), tree.path("missing"));
    EXPECT_TRUE(missing.result);
    EXPECT_EQ(missing.progress(), std::vector<Progress>{Progress(0, 0)});
}

// A target over 60 bytes may need a data block of its own; if this file system keeps it in the
// inode, the link has no blocks and the test is skipped.
TEST(StreamChildrenTest, LinksAreSizedAsThemselves)
{
    test::TempTree tree;
    tree.file("big/data", 1'000'000);
    // The target resolves back to big, but only its length matters: the link is sized as itself,
    // not as what it points to.
    const std::string longTarget = tree.path("big").native() + "/" + std::string(80, 'x') + "/../../big";
    ASSERT_GT(longTarget.size(), 60u);
    const Path longLink = tree.symlink(longTarget, "long-link");
    tree.symlink("big", "short-link");
    struct stat st;
    ASSERT_EQ(::lstat(longLink.c_str(), &st), 0);
    if (st.st_blocks == 0)
        GTEST_SKIP() << "this file system keeps a " << longTarget.size() << "-byte link target in the inode";

    const Streamed s = Streamed::of(FileScanner(), tree.root());
    ASSERT_TRUE(s.byName.count("long-link"));
    const SizedEntry& link = s.byName.at("long-link");
    EXPECT_EQ(link.bytes, qint64(st.st_blocks) * 512);
    EXPECT_EQ(link.bytes, oracle(longLink));
    EXPECT_FALSE(link.isDirectory);
    EXPECT_FALSE(s.byName.count("short-link")); // no blocks of its own
    // Three children are counted, big, long-link and short-link, though short-link is not
    // delivered.
    EXPECT_EQ(s.progress().back(), Progress(3, 3));
}

TEST(StreamChildrenTest, PlaceholdersAreNeitherListedNorCounted)
{
    test::TempTree tree;
    tree.file("cloud-only/cloud-a", 50'000);
    tree.file("cloud-only/cloud-b", 50'000);
    tree.file("mixed/cloud-c", 50'000);
    tree.file("mixed/real", 5000);
    tree.file("cloud-top", 50'000);
    FileScanner::Services services;
    services.isDataless = [](std::string_view path, const DirectoryWalk::Status& status) {
        const std::size_t slash = path.rfind('/');
        // With no slash, rfind gives npos and slash + 1 wraps to 0, so the whole path is tested.
        return !status.isDirectory() && path.substr(slash + 1).starts_with("cloud");
    };
    const Streamed s = Streamed::of(FileScanner(services), tree.root());
    // Children are cloud-only, mixed and cloud-top; the dataless file cloud-top is not counted, so
    // n is 2, and cloud-only is counted but not delivered because all it holds is placeholders.
    s.expectOrder(2); // cloud-top is left out of n
    EXPECT_FALSE(s.byName.count("cloud-only"));
    EXPECT_FALSE(s.byName.count("cloud-top"));
    ASSERT_TRUE(s.byName.count("mixed"));
    // mixed is sized without its placeholder cloud-c.
    EXPECT_EQ(s.byName.at("mixed").bytes, oracle(tree.path("mixed")) - oracle(tree.path("mixed/cloud-c")));
}

TEST(StreamChildrenPermissionTest, UnreadableFoldersAndChildren)
{
    // The tree is built and measured before the drop; the closed folders are passed to tree.chown
    // and set to 0700, and the test expects them to be unreadable after dropping to uid 1000.
    QM_SKIP_UNLESS_PRIVILEGE_DROP();
    test::TempTree tree;
    tree.file("folder/readable/f", 5000);
    tree.file("folder/closed/secret", 5000);
    tree.chown(tree.path("folder/closed"));
    tree.chmod(tree.path("folder/closed"), 0700);
    tree.file("folder/partial/visible", 7000);
    tree.file("folder/partial/closed-below/secret", 5000);
    tree.chown(tree.path("folder/partial/closed-below"));
    tree.chmod(tree.path("folder/partial/closed-below"), 0700);
    tree.file("unlistable/f", 5000);
    tree.chown(tree.path("unlistable"));
    tree.chmod(tree.path("unlistable"), 0700);

    // What the dropped process may count of "partial": all but what lies inside the closed folder.
    const qint64 partialReadable =
        oracle(tree.path("folder/partial")) - oracle(tree.path("folder/partial/closed-below"));
    const qint64 readable = oracle(tree.path("folder/readable"));

    // Only the scans run with dropped privileges; the oracle figures above were taken with full
    // access.
    test::DroppedPrivileges dropped(1000, 1000);
    const Streamed s = Streamed::of(FileScanner(), tree.path("folder"));
    EXPECT_FALSE(s.result);
    s.expectOrder(3);
    ASSERT_EQ(s.byName.size(), 3u);
    EXPECT_EQ(s.byName.at("readable").bytes, readable); // the positive control
    EXPECT_FALSE(s.byName.at("readable").unreadable);
    // A closed folder is still delivered, with 0 bytes and unreadable set, unlike a readable child
    // with no blocks.
    EXPECT_EQ(s.byName.at("closed").bytes, 0);
    EXPECT_TRUE(s.byName.at("closed").unreadable);
    EXPECT_EQ(s.byName.at("partial").bytes, partialReadable);
    EXPECT_FALSE(s.byName.at("partial").unreadable);

    // A root that cannot be listed returns true and reports only (0, 0).
    const Streamed closed = Streamed::of(FileScanner(), tree.path("unlistable"));
    EXPECT_TRUE(closed.result);
    EXPECT_EQ(closed.progress(), std::vector<Progress>{Progress(0, 0)});
    EXPECT_TRUE(closed.byName.empty());
}

// Folders named by long components, made relative to descriptors so that no path handed to the
// kernel gets long, ending in one file of 100,000 bytes.
void makeLongChain(const Path& root, int depth)
{
    UniqueFd fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(fd.valid());
    const std::string name(200, 'n');
    for (int i = 0; i < depth; ++i) {
        ASSERT_EQ(::mkdirat(fd.get(), name.c_str(), 0755), 0);
        // openat returns -1 on failure, which the following valid() check catches; ASSERT in a
        // void helper returns early.
        fd.reset(::openat(fd.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(fd.valid());
    }
    UniqueFd file(::openat(fd.get(), "last", O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    ASSERT_TRUE(file.valid());
    const std::string data(100'000, 'x');
    ASSERT_EQ(::write(file.get(), data.data(), data.size()), ssize_t(data.size()));
}

TEST(StreamChildrenTest, ChainsLongerThanAPathAreSizedToTheirLastFile)
{
    test::TempTree tree;
    tree.folder("chain");
    // Thirty levels of 200-byte names plus slashes make the full path about 6,000 bytes, longer
    // than the kernel accepts in one path.
    makeLongChain(tree.path("chain"), 30); // about 6,000 bytes of path
    const Streamed s = Streamed::of(FileScanner(), tree.path("chain"));
    ASSERT_EQ(s.byName.size(), 1u);
    const SizedEntry& e = s.byName.begin()->second;
    EXPECT_EQ(e.bytes, oracle(e.url));
    // The lower bound is the file's 100,000 bytes plus 4096 for each of the 29 inner folders; the
    // top folder's own blocks are left out by the sizer.
    EXPECT_GE(e.bytes, 100'000 + 29 * 4096);
    EXPECT_FALSE(e.unreadable);
}

// Restores the descriptor limit a test lowered.
class DescriptorLimit
{
public:
    // Lowers only the soft limit; the destructor puts back the saved one when the scope ends, even
    // after a failed EXPECT.
    explicit DescriptorLimit(rlim_t soft)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        struct rlimit lowered = m_saved;
        lowered.rlim_cur = soft;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    // Read after a scan to see whether the scanner raised the soft limit.
    static rlim_t soft()
    {
        struct rlimit now;
        ::getrlimit(RLIMIT_NOFILE, &now);
        return now.rlim_cur;
    }

private:
    struct rlimit m_saved;
};

// Makes one child per unit of default width, each 60 folders deep, so that sizing them all at once
// needs many descriptors.
TEST(StreamChildrenTest, WDeepWalksAtOnceStayWithinTheDescriptorLimit)
{
    test::TempTree tree;
    const int width = FileScanner::defaultWidth();
    for (int i = 0; i < width; ++i) {
        const Path child = tree.folder("c" + std::to_string(i));
        Path deep = child;
        for (int level = 0; level < 60; ++level)
            deep /= "d";
        tree.file(deep / "f", 5000);
    }
    std::map<std::string, qint64> expected;
    for (int i = 0; i < width; ++i)
        expected["c" + std::to_string(i)] = oracle(tree.path("c" + std::to_string(i)));

    // 256 fits w walks of two folders each; 64 does not, and the soft limit is raised to fit.
    for (const rlim_t soft : {rlim_t(256), rlim_t(64)}) {
        SCOPED_TRACE("soft limit " + std::to_string(soft));
        std::map<std::string, qint64> sized;
        {
            // Scoped so that the limit is restored before the results are compared.
            const DescriptorLimit limit(soft);
            const Streamed s = Streamed::of(FileScanner(withThreads(4)), tree.root());
            for (const auto& [name, e] : s.byName)
                sized[name] = e.bytes;
            if (soft == 256) {
                EXPECT_EQ(DescriptorLimit::soft(), soft) << "raised without need";
            }
        }
        EXPECT_EQ(sized, expected);
    }
}

// The test expects defaultWidth to be max(4, 4 * allowed CPUs): one CPU gives 4, two give 8.
TEST(StreamChildrenTest, WidthFollowsTheAffinityMask)
{
    cpu_set_t saved;
    ASSERT_EQ(::sched_getaffinity(0, sizeof saved, &saved), 0);
    int first = -1;
    int second = -1;
    // Finds the first two CPUs in the mask and stops once the second is found.
    for (int cpu = 0; cpu < CPU_SETSIZE && second < 0; ++cpu) {
        if (CPU_ISSET(cpu, &saved))
            (first < 0 ? first : second) = cpu;
    }
    ASSERT_GE(first, 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(FileScanner::defaultWidth(), 4); // at least 4
    if (second >= 0) {
        CPU_SET(second, &one);
        ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
        EXPECT_EQ(FileScanner::defaultWidth(), 8);
    }
    // The original mask is restored before the last checks, which compare against the full CPU
    // count.
    ASSERT_EQ(::sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(FileScanner::defaultWidth(), std::max(4, 4 * CPU_COUNT(&saved)));
    EXPECT_EQ(FileScanner().width(), FileScanner::defaultWidth());
}

// The sizer's checkpoints counted, with waits for a count. A wait is bounded only so that a sizer that
// never gets there fails the test instead of hanging it; no figure depends on the bound.
class SizingCounter
{
public:
    // Sizing raises the running count and the peak; SizingEnded lowers it and counts a finished
    // sizing. Every checkpoint wakes all waiters so each rechecks its condition.
    void at(FileScanner::Checkpoint point)
    {
        const std::lock_guard lock(m_mutex);
        if (point == FileScanner::Checkpoint::Sizing) {
            ++m_running;
            m_most = std::max(m_most, m_running);
        } else if (point == FileScanner::Checkpoint::SizingEnded) {
            --m_running;
            ++m_ended;
        }
        m_changed.notify_all();
    }
    bool waitForMost(int count)
    {
        return waitFor([&] { return m_most >= count; });
    }
    bool waitForEnded(int count)
    {
        return waitFor([&] { return m_ended >= count; });
    }
    int most()
    {
        const std::lock_guard lock(m_mutex);
        return m_most;
    }
    int ended()
    {
        const std::lock_guard lock(m_mutex);
        return m_ended;
    }

private:
    template <typename Done> bool waitFor(Done done)
    {
        std::unique_lock lock(m_mutex);
        // Returns false if the condition is still unmet after 60 seconds.
        return m_changed.wait_for(lock, std::chrono::seconds(60), done);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_running = 0;
    int m_most = 0;
    int m_ended = 0;
};

// Forty children whose file is 100 * (i % 9) bytes, empty for i = 0, 9, 18, 27 and 36; each width
// must be reached but never exceeded.
TEST(StreamChildrenInstrumentedTest, KeepsItsContractAtEachWidth)
{
    test::TempTree tree;
    for (int i = 0; i < 40; ++i)
        tree.file("c" + std::to_string(i) + "/f", 100 * (i % 9));
    for (const int width : {1, 3, 7}) {
        SCOPED_TRACE("width " + std::to_string(width));
        SizingCounter sizings;
        bool heldUntilWide = true;
        FileScanner::Services services;
        services.width = width;
        // Once the peak has reached width, waitForMost returns at once, so only the first sizings
        // are held.
        services.hook = [&](FileScanner::Checkpoint point, qint64) {
            sizings.at(point);
            // The first sizings wait until `width` run at once, so that a sizer which cannot widen
            // shows, whatever the machine's load.
            if (point == FileScanner::Checkpoint::Sizing && !sizings.waitForMost(width))
                heldUntilWide = false;
        };
        bool progressAhead = false;
        const Streamed s =
            Streamed::of(FileScanner(services), tree.root(), {}, [&](const Streamed::Event& event) {
                // One step per finished sizing: the m-th step never comes before m sizings ended.
                if (!event.entry && sizings.ended() < event.progress.first)
                    progressAhead = true;
            });
        s.expectOrder(40); // one step each, from the calling thread, never two callbacks at once
        EXPECT_EQ(s.byName.size(), 40u - 5u); // the five children whose file is empty add nothing
        EXPECT_EQ(sizings.ended(), 40);
        EXPECT_FALSE(progressAhead);
        EXPECT_TRUE(heldUntilWide);
        EXPECT_LE(sizings.most(), width);
        // Together with the EXPECT_LE above, the peak must equal the width exactly.
        EXPECT_EQ(sizings.most(), width); // and the width is used
    }
}

// Blocks the collecting thread inside the first progress callback until every child has been
// sized; if sizers waited for the callbacks, the wait would time out and the test would fail.
TEST(StreamChildrenInstrumentedTest, ASizerStartsTheNextChildWithoutWaitingForTheCallbacks)
{
    for (const int width : {1, 3}) {
        SCOPED_TRACE("width " + std::to_string(width));
        // One child more than the width: the last can only start when a sizer ended one.
        test::TempTree tree;
        for (int i = 0; i <= width; ++i)
            tree.file("c" + std::to_string(i) + "/f", 5000);
        SizingCounter sizings;
        FileScanner::Services services;
        services.width = width;
        services.hook = [&](FileScanner::Checkpoint point, qint64) { sizings.at(point); };
        bool allEndedWhileHeld = false;
        const Streamed s =
            Streamed::of(FileScanner(services), tree.root(), {}, [&](const Streamed::Event& event) {
                // The callbacks of the first result hold the collecting thread until every child has
                // been sized.
                if (!event.entry && event.progress.first == 1)
                    allEndedWhileHeld = sizings.waitForEnded(width + 1);
            });
        EXPECT_TRUE(allEndedWhileHeld);
        s.expectOrder(width + 1);
        EXPECT_EQ(s.byName.size(), std::size_t(width + 1));
    }
}

// Builds 1200 one-byte files, c0000 to c1199, once for the whole suite and deletes them after it;
// the zero padding keeps byte order the same as numeric order.
class StreamChildrenCancelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_tree = new test::TempTree;
        for (int i = 0; i < 1200; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "c%04d", i);
            s_tree->file(name, 1);
        }
    }
    static void TearDownTestSuite()
    {
        delete s_tree;
        s_tree = nullptr;
    }
    static test::TempTree* s_tree;
};

test::TempTree* StreamChildrenCancelTest::s_tree = nullptr;

// Three stops: at the Listing checkpoint for index 500, from the dataless predicate on meeting
// c1001, and at the Collecting checkpoint for index 10. Every case returns false; the first
// reports nothing, the second only (0, 1200), the third ten entries with progress up to (10,
// 1200).
TEST_F(StreamChildrenCancelTest, CancellationAtEachTest)
{
    using Point = FileScanner::Checkpoint;
    struct Case
    {
        const char* what;
        // Asks for the stop (through the source) at a checkpoint or while the listing meets a child.
        std::function<void(std::stop_source&, Point, qint64)> atCheckpoint;
        std::function<void(std::stop_source&, std::string_view)> whileListing;
        std::vector<Progress> progress;
        std::size_t entries;
    };
    const std::vector<Case> cases{
        {"before index 500 is checked",
         [](std::stop_source& stop, Point point, qint64 index) {
             if (point == Point::Listing && index == 500)
                 stop.request_stop();
         },
         {},
         {},
         0},
        {"after index 1000 is checked",
         {},
         [](std::stop_source& stop, std::string_view path) {
             if (path.ends_with("/c1001"))
                 stop.request_stop();
         },
         {{0, 1200}},
         0},
        {"while collecting",
         [](std::stop_source& stop, Point point, qint64 index) {
             if (point == Point::Collecting && index == 10)
                 stop.request_stop();
         },
         {},
         {},
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::stop_source stop;
        FileScanner::Services services;
        if (c.atCheckpoint)
            services.hook = [&](Point point, qint64 index) { c.atCheckpoint(stop, point, index); };
        if (c.whileListing) {
            services.isDataless = [&](std::string_view path, const DirectoryWalk::Status&) {
                c.whileListing(stop, path);
                // Returning false keeps every child an ordinary one, so the predicate only serves
                // to request the stop.
                return false;
            };
        }
        const Streamed s = Streamed::of(FileScanner(services), s_tree->root(), stop.get_token());
        EXPECT_FALSE(s.result);
        EXPECT_EQ(s.byName.size(), c.entries);
        if (c.entries == 0) {
            EXPECT_EQ(s.progress(), c.progress);
        } else {
            // Ten sizings collected, each entry and its progress; nothing after the stop.
            s.expectOrder(1200);
            EXPECT_EQ(s.progress().back(), Progress(10, 1200));
        }
    }
}

} // namespace
} // namespace qm
