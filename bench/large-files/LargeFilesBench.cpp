// Measures FileScanner::scanLargeFiles against a plain find(1) with the search's hidden-folder rule:
//   find ROOT -mindepth 1 -name '.*' -prune -o -type f -size +(N-1)c -printf '%b %p\n'
// and against the floor of the same work: a minimal parallel walker (getdents64 and one statx per
// entry, one thread per processor, work-stealing by folder) that leaves out what the search leaves out
// and keeps the first 200,000 files by size, then walk order (nth_element, then a sort of the kept),
// written out as full paths; its list must equal the search's, file for file.
// over three trees: a generated tree of about 240,000 entries (files of mixed sizes and hidden folders
// whose contents both leave out), /usr, and a tree of 300,000 qualifying files met in ascending size,
// the cap's worst case: once 200,000 are held, every later file displaces the smallest. Its files are
// hard links to a few dozen inodes of 1 to 60 blocks, so the tree costs no disk space; find and the
// search read the same 300,000 names and statuses. Each tree is measured in three conditions: quiet
// (warm cache), loaded (warm cache, one busy loop per processor, which the search's threads and find
// share alike) and cold (page, dentry and inode caches dropped with `sync; echo 3 >
// /proc/sys/vm/drop_caches` before every run of every side; needs root, and says so and skips
// without it). Rounds run the peers in turn (search, find, search, find, ...), after one warm-up each
// when warm; min and median are printed with the ratio find / search (above 1: the search is faster)
// headed by the medians, the load average beside every table. With --whole-process the search also
// runs as a process of its own (start-up included, as find's time includes its own). Every tree checks
// that the search lists as many files as find does (up to the search's cap) and exactly the list of a
// search walking with one thread (same files, same order), and the bench exits with 1 on a difference.
// Last, the cost of the result lists alone is timed on the worst case's 300,000 files. Each side's
// processor time (every thread and child process of the run) is printed beside its wall time.
// The goals, by medians: find / search at least 2 quiet, 1.5 loaded and 1 cold on the generated tree
// and /usr, at least 1 quiet, 1.5 loaded and 1 cold on the worst case; search / floor at most 1.15
// quiet and loaded on /usr and on the worst case. A missed goal makes the exit status 3, a wrong list 1.
//
// Usage: qm_large_files_bench [--entries N] [--runs R] [--cold-runs R] [--min BYTES] [--dir DIR]
//                             [--usr PATH] [--no-load] [--no-cold] [--whole-process]
//   --entries    entries of the generated tree (default 240000)
//   --runs       measured rounds per tree, quiet and loaded (default 7)
//   --cold-runs  measured rounds per tree with the caches dropped (default 3)
//   --min        the size threshold in bytes (default 1000000)
//   --dir        the folder to build the trees in, made if absent and kept; one holding the trees of an
//                earlier run is searched again as it is (default: a new folder in the system's temporary
//                folder, removed at the end)
//   --usr        the second tree to search (default /usr)
//   --no-load    leave out the loaded condition
//   --no-cold    leave out the cold condition
//   --whole-process  also time the search as a process of its own

#include "../support/BenchSupport.h"
#include "../support/FloorWalker.h"
#include "core/files/FileScanner.h"
#include "core/files/LargeFileList.h"
#include "core/files/WalkOrder.h"
#include "platform/FileSystem.h"
#include "platform/ProcessRunner.h"
#include "platform/Processors.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace qm::bench;

struct Options
{
    long entries = 240'000;
    int runs = 7;
    int coldRuns = 3;
    qint64 minBytes = 1'000'000;
    std::filesystem::path dir;
    std::filesystem::path usr = "/usr";
    bool load = true;
    bool cold = true;
    bool wholeProcess = false;
};

// Writes back dirty pages and drops the page, dentry and inode caches. False when this process may
// not (only root may).
bool dropCaches()
{
    ::sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, "3\n", 2) == 2;
    ::close(fd);
    return written;
}

int openFolder(int parent, const std::string& name)
{
    if (::mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST)
        fail("mkdir " + name);
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail("open " + name);
    return fd;
}

// A file of `length` bytes of which only the first is written: its length counts for the threshold,
// its allocation stays one block.
void makeFile(int parent, const std::string& name, qint64 length)
{
    const int fd = ::openat(parent, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail("create " + name);
    if (length > 0 && (::write(fd, "x", 1) != 1 || ::ftruncate(fd, off_t(length)) != 0))
        fail("write " + name);
    ::close(fd);
}

// Folders p0..: each of 10 sub-folders of 100 files; every 37th file reaches the threshold (lengths
// from 1 to 5 times it), the rest are up to a tenth of it; every 13th entry is a symbolic link. Every
// 10th top folder also holds a hidden ".cache" of 400 files, which neither side enters. Returns the number of
// entries made (folders included).
long generate(const std::filesystem::path& root, long entries, qint64 minBytes)
{
    if (::mkdir(root.c_str(), 0755) != 0)
        fail("mkdir " + root.native());
    const int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        fail("open " + root.native());
    long made = 0;
    long serial = 0;
    for (int top = 0; made < entries; ++top) {
        const int topFd = openFolder(rootFd, "p" + std::to_string(top));
        ++made;
        if (top % 10 == 0) {
            const int fd = openFolder(topFd, ".cache");
            for (int f = 0; f < 400; ++f)
                makeFile(fd, "f" + std::to_string(f), 2 * minBytes);
            ::close(fd);
            made += 401;
        }
        for (int sub = 0; sub < 10 && made < entries; ++sub) {
            const int subFd = openFolder(topFd, "s" + std::to_string(sub));
            ++made;
            for (int f = 0; f < 100 && made < entries; ++f, ++made) {
                ++serial;
                const std::string name = "f" + std::to_string(f);
                if (serial % 13 == 0) {
                    ::symlinkat("f0", subFd, name.c_str());
                    continue;
                }
                const qint64 length = serial % 37 == 0 ? minBytes * (1 + serial % 5) + serial % 1000
                                                       : (serial * 7919) % (minBytes / 10);
                makeFile(subFd, name, length);
            }
            ::close(subFd);
        }
        ::close(topFd);
    }
    ::close(rootFd);
    return made;
}

// 300 folders "d000".. of 1000 names each, walked in that order; the names of folder k are hard links
// to inodes of 1 + k / 5 blocks (60 sizes), 1000 links per inode, so the sizes met never fall.
long generateAscending(const std::filesystem::path& root, qint64 minBytes)
{
    if (::mkdir(root.c_str(), 0755) != 0)
        fail("mkdir " + root.native());
    const int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        fail("open " + root.native());
    const std::string block(4096, 'x');
    long made = 0;
    for (int k = 0; k < 300; ++k) {
        char folder[8];
        std::snprintf(folder, sizeof folder, "d%03d", k);
        const int fd = openFolder(rootFd, folder);
        // The first name is the inode; its length is at least the threshold and its blocks written.
        const int blocks = 1 + k / 5;
        const int file = ::openat(fd, "f0000", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file < 0)
            fail("create f0000");
        for (int b = 0; b < blocks; ++b) {
            if (::write(file, block.data(), block.size()) != ssize_t(block.size()))
                fail("write f0000");
        }
        if (qint64(blocks) * 4096 < minBytes && ::ftruncate(file, off_t(minBytes)) != 0)
            fail("truncate f0000");
        ::close(file);
        for (int i = 1; i < 1000; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "f%04d", i);
            if (::linkat(fd, "f0000", fd, name, 0) != 0)
                fail(std::string("link ") + name);
        }
        ::close(fd);
        made += 1001;
    }
    ::close(rootFd);
    return made;
}

struct LargeFileListOffer
{
    std::string path; // below the root
    qint64 bytes = 0;
};

// A list as it shows, in its order: each file's path and bytes.
using Shown = std::vector<std::pair<std::string, qint64>>;

// The floor of the search's work: a minimal parallel walker (getdents64 and one statx per entry, one
// thread per processor, work-stealing by folder) with the search's rules (hidden names and package
// folders left out, regular files of at least `minBytes` bytes listed with their allocated bytes),
// each thread gathering its files with their walk-order keys, then the first `cap` by size and walk
// order chosen (nth_element), sorted, and written out as full paths: the list the search gives,
// without its entries' dates, identities and path objects.
Shown floorSearch(const std::filesystem::path& root, qint64 minBytes, std::size_t cap, int threads)
{
    struct Found
    {
        qint64 bytes;
        std::string key; // folder components each followed by a NUL, one more NUL, then the name
    };
    const auto& packages = qm::FileScanner::packageExtensions();
    qm::bench::FloorWalker<std::string> walker(threads);
    std::vector<std::vector<Found>> found(std::size_t(walker.threads()));
    auto visit = [&](int self, const std::string& folder, const char* name, const struct statx& sx,
                     std::string& sub) {
        if (name[0] == '.')
            return false;
        if (S_ISDIR(sx.stx_mode)) {
            const char* dot = std::strrchr(name, '.');
            if (dot != nullptr && dot != name && dot[1] != 0) {
                std::string extension(dot + 1);
                for (char& c : extension)
                    c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                if (packages.count(extension))
                    return false;
            }
            sub.reserve(folder.size() + std::strlen(name) + 1);
            sub.append(folder).append(name).push_back('\0');
            return true;
        }
        if (S_ISREG(sx.stx_mode) && qint64(sx.stx_size) >= minBytes) {
            std::string key;
            key.reserve(folder.size() + std::strlen(name) + 1);
            key.append(folder).push_back('\0');
            key.append(name);
            found[std::size_t(self)].push_back({qint64(sx.stx_blocks) * 512, std::move(key)});
        }
        return false;
    };
    walker.run({{openFloorRoot(root.native()), ".", {}}}, STATX_TYPE | STATX_SIZE | STATX_BLOCKS, visit);
    std::vector<Found> all = std::move(found.front());
    for (std::size_t i = 1; i < found.size(); ++i)
        std::move(found[i].begin(), found[i].end(), std::back_inserter(all));
    const auto rank = [](const Found& a, const Found& b) {
        return a.bytes != b.bytes ? a.bytes > b.bytes : a.key < b.key;
    };
    if (all.size() > cap) {
        std::nth_element(all.begin(), all.begin() + std::ptrdiff_t(cap), all.end(), rank);
        all.resize(cap);
    }
    std::sort(all.begin(), all.end(), rank);
    std::string prefix = root.native();
    if (prefix.empty() || prefix.back() != '/')
        prefix.push_back('/');
    Shown out;
    out.reserve(all.size());
    for (const Found& f : all) {
        std::string path = prefix;
        const std::size_t marker = f.key.rfind('\0');
        for (std::size_t i = 0; i < marker; ++i)
            path.push_back(f.key[i] == '\0' ? '/' : f.key[i]);
        path.append(f.key, marker + 1);
        out.emplace_back(std::move(path), f.bytes);
    }
    return out;
}

struct Peer
{
    std::string name;
    std::function<long()> run; // returns the number of files it listed
    std::vector<double> seconds;
    std::vector<double> cpu; // processor seconds of the run, every thread and child process of it
    long listed = 0;
};

// Processor seconds used so far by this process and its waited-for children, user and system.
double processorSeconds()
{
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        struct rusage usage;
        if (::getrusage(who, &usage) == 0)
            total += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

// Runs the peers in turn for `runs` rounds, after one warm-up each unless `cold`; when `cold`, the
// caches are dropped before every run of every side (not timed).
void measure(std::vector<Peer>& peers, int runs, bool cold)
{
    for (Peer& peer : peers) {
        peer.seconds.clear();
        peer.cpu.clear();
    }
    if (!cold) {
        for (Peer& peer : peers)
            peer.run(); // warm the cache, and the peer
    }
    for (int round = 0; round < runs; ++round) {
        for (Peer& peer : peers) {
            if (cold && !dropCaches())
                fail("drop the caches");
            const double cpuStart = processorSeconds();
            const auto start = Clock::now();
            peer.listed = peer.run();
            peer.seconds.push_back(seconds(Clock::now() - start));
            peer.cpu.push_back(processorSeconds() - cpuStart);
        }
    }
}

// The peers' table (search first, the floor second, find third), its load average, the ratios find /
// search and search / floor, and the goals of `tree` in `condition`.
void print(const std::string& title, const std::vector<Peer>& peers, double load)
{
    std::printf("\n%s, %zu rounds (load average %.1f)\n%-24s %10s %10s %12s %10s %16s\n", title.c_str(),
                peers[0].seconds.size(), load, "peer", "min s", "median s", "median cpu s", "listed",
                "median / search");
    const double base = median(peers[0].seconds);
    for (const Peer& peer : peers) {
        std::printf("%-24s %10.4f %10.4f %12.4f %10ld %16.2f\n", peer.name.c_str(), minimum(peer.seconds),
                    median(peer.seconds), median(peer.cpu), peer.listed, median(peer.seconds) / base);
    }
    printRatio(peers[2].name, peers[2].seconds, peers[0].name, peers[0].seconds);
    std::printf("  search / floor = %.2f (medians; minimums %.2f)   at most 1: the search is at the floor\n",
                median(peers[0].seconds) / median(peers[1].seconds),
                minimum(peers[0].seconds) / minimum(peers[1].seconds));
    if (peers.size() > 3)
        printRatio(peers[2].name, peers[2].seconds, peers[3].name, peers[3].seconds);
}

qm::ProcessRequest findRequest(const std::filesystem::path& root, qint64 minBytes)
{
    qm::ProcessRequest request;
    request.program = "/usr/bin/find";
    request.arguments = {root.native(),
                         "-mindepth",
                         "1",
                         "-name",
                         ".*",
                         "-prune",
                         "-o",
                         "-type",
                         "f",
                         "-size",
                         "+" + std::to_string(minBytes - 1) + "c",
                         "-printf",
                         "%b %p\\n"};
    request.outputCap = qint64(1) << 30;
    return request;
}

long runFind(const qm::ProcessRequest& request)
{
    const auto outcome = qm::ProcessRunner().run(request);
    // find exits 1 when some folder was unreadable; its list is still complete otherwise.
    if (!outcome || !outcome->exited || outcome->exitCode > 1 || outcome->standardOutputTruncated) {
        std::fprintf(stderr, "qm_large_files_bench: find failed\n");
        std::exit(1);
    }
    return long(outcome->standardOutput.count('\n'));
}

// The search as a process of its own: `--ours-once ROOT MIN_BYTES` prints the number of files listed.
int oursOnce(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: qm_large_files_bench --ours-once ROOT MIN_BYTES\n");
        return 2;
    }
    std::printf("%zu\n",
                qm::FileScanner().scanLargeFiles(argv[2], std::atoll(argv[3]), std::nullopt).entries.size());
    return 0;
}

bool g_checksPassed = true;
Goals g_goals;

enum class Condition { Quiet, Loaded, Cold };
enum class Tree { Generated, Usr, WorstCase };

const char* nameOf(Condition condition)
{
    switch (condition) {
    case Condition::Quiet:
        return "quiet";
    case Condition::Loaded:
        return "loaded, one busy loop per processor";
    case Condition::Cold:
        return "cold, caches dropped before every run";
    }
    return "";
}

// The goals of one tree in one condition, by medians: find / search at least 2 quiet, 1.5 loaded and
// 1 cold, and at least 1 quiet on the worst case; search / floor at most 1.15 quiet and loaded on
// /usr and on the worst case.
void judge(Tree tree, Condition condition, const std::vector<Peer>& peers)
{
    const std::string where = tree == Tree::Generated ? "generated tree"
                              : tree == Tree::Usr     ? "second tree"
                                                      : "worst case";
    const std::string when = condition == Condition::Quiet    ? "quiet"
                             : condition == Condition::Loaded ? "loaded"
                                                              : "cold";
    const double findOverSearch = median(peers[2].seconds) / median(peers[0].seconds);
    const double least = condition == Condition::Cold     ? 1.0
                         : condition == Condition::Loaded ? 1.5
                         : tree == Tree::WorstCase        ? 1.0
                                                          : 2.0;
    g_goals.atLeast("find / search, " + where + ", " + when, findOverSearch, least);
    if (tree != Tree::Generated && condition != Condition::Cold)
        g_goals.atMost("search / floor, " + where + ", " + when,
                       median(peers[0].seconds) / median(peers[1].seconds), 1.15);
}

// What a list shows, in its order: each file's path and bytes.
Shown shown(const qm::FileScanner::LargeFiles& found)
{
    Shown out;
    out.reserve(found.entries.size());
    for (const qm::FileEntry& e : found.entries)
        out.emplace_back(e.url.native(), e.bytes);
    return out;
}

// The search's list against the one of a search walking with one thread: the same files in the same
// order, whatever the threads met first.
void checkAgainstOneThread(const std::filesystem::path& root, qint64 minBytes)
{
    qm::FileScanner::Services oneThread;
    oneThread.largeFileThreads = 1;
    const auto single = shown(qm::FileScanner(oneThread).scanLargeFiles(root, minBytes, std::nullopt));
    const auto parallel = shown(qm::FileScanner().scanLargeFiles(root, minBytes, std::nullopt));
    const bool same = single == parallel;
    std::printf("check: %zu files in %d threads' list and in one thread's: %s\n", parallel.size(),
                qm::FileScanner().largeFileThreads(), same ? "same files, same order" : "DIFFERENT");
    if (!same) {
        for (std::size_t i = 0; i < std::min(single.size(), parallel.size()); ++i) {
            if (single[i] != parallel[i]) {
                std::printf("  first difference at %zu: %s (%lld) against %s (%lld)\n", i,
                            parallel[i].first.c_str(), static_cast<long long>(parallel[i].second),
                            single[i].first.c_str(), static_cast<long long>(single[i].second));
                break;
            }
        }
    }
    g_checksPassed = g_checksPassed && same;
}

// The floor's list against the search's: the same files in the same order.
void checkAgainstFloor(const std::filesystem::path& root, qint64 minBytes)
{
    const qm::FileScanner scanner;
    const Shown ours = shown(scanner.scanLargeFiles(root, minBytes, std::nullopt));
    const Shown floor =
        floorSearch(root, minBytes, qm::FileScanner::kMaxLargeFileResults, scanner.largeFileThreads());
    const bool same = ours == floor;
    std::printf("check: %zu files in the search's list, %zu in the floor's: %s\n", ours.size(), floor.size(),
                same ? "same files, same order" : "DIFFERENT");
    g_checksPassed = g_checksPassed && same;
}

void compare(const std::string& title, Tree tree, const std::filesystem::path& root, const Options& options,
             Condition condition)
{
    const qm::FileScanner scanner;
    const qm::ProcessRequest find = findRequest(root, options.minBytes);
    bool incomplete = false;
    std::vector<Peer> peers{
        {"search (scanLargeFiles)",
         [&] {
             const auto found = scanner.scanLargeFiles(root, options.minBytes, std::nullopt);
             incomplete = found.incomplete;
             return long(found.entries.size());
         },
         {},
         {},
         0},
        {"floor (same list)",
         [&] {
             return long(floorSearch(root, options.minBytes, qm::FileScanner::kMaxLargeFileResults,
                                     scanner.largeFileThreads())
                             .size());
         },
         {},
         {},
         0},
        {"find -printf '%b %p'", [&] { return runFind(find); }, {}, {}, 0},
    };
    if (options.wholeProcess)
        peers.push_back(
            {"search as a process",
             [&] {
                 return std::atol(
                     runOursOnce({root.native(), std::to_string(options.minBytes)}).output.c_str());
             },
             {},
             {},
             0});
    const bool cold = condition == Condition::Cold;
    const double loadBefore = loadAverage();
    measure(peers, cold ? options.coldRuns : options.runs, cold);
    print(title + ", " + nameOf(condition) + (incomplete ? " (search incomplete)" : ""), peers,
          std::max(loadBefore, loadAverage()));
    const long expected = std::min<long>(peers[2].listed, long(qm::FileScanner::kMaxLargeFileResults));
    const bool same = peers[0].listed == expected && peers[1].listed == expected;
    std::printf("check: the search lists %ld files, the floor %ld, find %ld (%ld within the cap): %s\n",
                peers[0].listed, peers[1].listed, peers[2].listed, expected, same ? "same" : "DIFFERENT");
    g_checksPassed = g_checksPassed && same;
    judge(tree, condition, peers);
}

// The list alone on the worst case's 300,000 files (60 sizes, in ascending order of size and of walk
// order), offered to one list and to one list per processor as the search's threads would offer them,
// then joined and ranked.
void compareLists()
{
    std::vector<LargeFileListOffer> offers;
    offers.reserve(300'000);
    for (int k = 0; k < 300; ++k) {
        for (int i = 0; i < 1000; ++i) {
            char path[16];
            std::snprintf(path, sizeof path, "d%03d/f%04d", k, i);
            offers.push_back({path, qint64(1 + k / 5) * 4096});
        }
    }
    const std::size_t cap = qm::FileScanner::kMaxLargeFileResults;
    std::printf("\nthe list alone, 300,000 files in ascending size, cap %zu\n", cap);
    for (const int lists : {1, qm::Processors::count()}) {
        const auto start = Clock::now();
        std::vector<qm::LargeFileList> perThread(std::size_t(lists), qm::LargeFileList{cap});
        for (std::size_t i = 0; i < offers.size(); ++i) {
            const LargeFileListOffer& o = offers[i];
            // Each thread takes whole folders, as the walk hands them out.
            perThread[(i / 1000) % std::size_t(lists)].add(o.bytes, o.path, [&] {
                return qm::LargeFileList::Candidate{qm::WalkOrder::key(o.path), o.bytes, 0, false};
            });
        }
        std::vector<std::vector<qm::LargeFileList::Candidate>> ranked;
        for (qm::LargeFileList& list : perThread)
            ranked.push_back(list.ranked());
        const std::size_t kept = qm::LargeFileList::joined(std::move(ranked), cap).size();
        std::printf("%2d list(s), joined and ranked %10.4f s (%zu kept)\n", lists,
                    seconds(Clock::now() - start), kept);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (isOursOnce(argc, argv))
        return oursOnce(argc, argv);
    Options options;
    options.wholeProcess = takeFlag(argc, argv, kWholeProcess);
    options.load = !takeFlag(argc, argv, "--no-load");
    options.cold = !takeFlag(argc, argv, "--no-cold");
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool hasValue = i + 1 < argc;
        if (flag == "--entries" && hasValue)
            options.entries = std::atol(argv[++i]);
        else if (flag == "--runs" && hasValue)
            options.runs = std::max(1, std::atoi(argv[++i]));
        else if (flag == "--cold-runs" && hasValue)
            options.coldRuns = std::max(1, std::atoi(argv[++i]));
        else if (flag == "--min" && hasValue)
            options.minBytes = std::max<qint64>(1, std::atoll(argv[++i]));
        else if (flag == "--dir" && hasValue)
            options.dir = argv[++i];
        else if (flag == "--usr" && hasValue)
            options.usr = argv[++i];
    }
    const WorkDir work(options.dir, "large-files");
    options.dir = work.path();

    const std::filesystem::path mixed = options.dir / "mixed";
    const std::filesystem::path ascending = options.dir / "ascending";
    long mixedEntries = 0;
    long ascendingEntries = 300'300;
    if (std::filesystem::exists(ascending)) {
        std::printf("searching the trees in %s again\n", options.dir.c_str());
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(mixed, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            ++mixedEntries;
    } else {
        std::printf("generating in %s ...\n", options.dir.c_str());
        mixedEntries = generate(mixed, options.entries, options.minBytes);
        ascendingEntries = generateAscending(ascending, options.minBytes);
    }
    std::printf("threshold %lld bytes; %d rounds each warm, %d cold; the search walks with %d threads on %u "
                "processors\n",
                static_cast<long long>(options.minBytes), options.runs, options.coldRuns,
                qm::FileScanner().largeFileThreads(), std::thread::hardware_concurrency());

    struct Measured
    {
        std::string title;
        Tree tree;
        std::filesystem::path root;
    };
    const std::vector<Measured> trees{
        {"generated tree, " + std::to_string(mixedEntries) + " entries", Tree::Generated, mixed},
        {options.usr.native(), Tree::Usr, options.usr},
        {"ascending sizes, " + std::to_string(ascendingEntries) + " entries (300,000 qualifying files)",
         Tree::WorstCase, ascending},
    };
    for (const Measured& t : trees) {
        compare(t.title, t.tree, t.root, options, Condition::Quiet);
        checkAgainstOneThread(t.root, options.minBytes);
        checkAgainstFloor(t.root, options.minBytes);
    }
    if (options.load) {
        const BusyLoops load(int(std::max(1u, std::thread::hardware_concurrency())));
        for (const Measured& t : trees)
            compare(t.title, t.tree, t.root, options, Condition::Loaded);
    }
    if (options.cold) {
        if (!dropCaches()) {
            std::printf("\ncold: skipped; dropping the caches needs root (/proc/sys/vm/drop_caches)\n");
        } else {
            for (const Measured& t : trees)
                compare(t.title, t.tree, t.root, options, Condition::Cold);
        }
    }
    compareLists();

    return g_checksPassed ? g_goals.exitStatus() : 1;
}
