// Measures FileScanner::streamChildren against a minimal parallel walker (the floor: the same sum
// from getdents64 and one statx per entry, one thread per processor, work-stealing by folder), `gdu -n
// -p` and `du -s -B1` on a generated folder of about 40 uneven children (one holds a quarter of the
// entries) and on /usr, with a warm cache. Every round runs every side once, interleaved; min and
// median are printed with each side's processor time and the ratio of each side's time to the
// sizer's (above 1: the sizer is faster), with the load average over the rounds beside them. The same
// rounds are then repeated under load (one busy loop per processor, which every side shares alike)
// and, with --cold, with the page, dentry and inode caches dropped before every run of every side.
// With --whole-process the sizer also runs as a process of its own (start-up included, as the peers'
// times include theirs).
// On the generated folder the goals are judged: sizer / floor at most 1.1 quiet and 1.25 loaded, gdu /
// sizer at least 3 quiet; a missed goal makes the exit status 3.
// The floor's total must equal the sizer's (the bench exits with 1 otherwise). du and gdu differ by
// design: they count each folder's own blocks and each hard-linked file once per run, the sizer leaves
// out the children's own folder blocks and counts a file linked from two children in both.
//
// Usage: qm_sizer_children_bench [--entries N] [--runs R] [--dir DIR] [--usr PATH] [--no-usr]
//                                [--no-du] [--no-load] [--cold] [--floor-threads N] [--helpers-after N,N,...]
//                                [--bounded] [--whole-process]
//   --entries  entries of the generated folder (default 240000)
//   --runs     rounds per condition (default 5)
//   --dir      the folder to build the tree in ("tree" in it, which must be absent), made if absent and
//              kept (default: a new folder in the system's temporary folder, removed at the end)
//   --usr      the second folder to size (default /usr); --no-usr sizes the generated folder only
//   --no-du    leave du out (it takes longest on a large tree)
//   --no-load  measure only the quiet machine
//   --cold     also measure with the caches dropped before every run of every side (needs root; the
//              rounds are skipped, with a note, without it)
//   --floor-threads  the floor's threads (default: the processors this process may run on); it is
//              also timed with width() threads, and the goal's ratio is taken to the faster of the two
//   --helpers-after  also time the sizer with each of these helper thresholds (entries a child's walk
//              reports before helpers may join it)
//   --bounded  on the second folder, also time the bounded sizer (BoundedSizer::size, every entry
//              once, no node limit in reach) beside the floor
//   --whole-process  also time the sizer as a process of its own

#include "../support/BenchSupport.h"
#include "../support/SizerWalk.h"
#include "FloorWalk.h"
#include "core/cleaning/BoundedSizer.h"
#include "core/cleaning/DirectoryWalk.h"
#include "core/files/FileScanner.h"
#include "platform/ProcessRunner.h"
#include "platform/Processors.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace qm::bench;

struct Options
{
    long entries = 240'000;
    int runs = 5;
    std::filesystem::path dir;
    std::filesystem::path usr = "/usr";
    bool load = true;
    bool du = true;
    bool cold = false;
    bool bounded = false;
    int floorThreads = 0;
    std::vector<long> helpersAfter;
};

int openFolder(int parent, const char* name)
{
    if (::mkdirat(parent, name, 0755) != 0 && errno != EEXIST)
        fail(std::string("mkdir ") + name);
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(std::string("open ") + name);
    return fd;
}

// 40 children; child 0 gets a quarter of the entries, the others uneven shares of the rest. Inside a
// child: folders of 10 sub-folders of up to 50 files; every fifth file holds 3000 bytes, every 97th
// file is a hard link to the one before it and every 101st a symbolic link.
long generate(const std::filesystem::path& root, long entries)
{
    if (::mkdir(root.c_str(), 0755) != 0)
        fail("mkdir " + root.native());
    const int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (rootFd < 0)
        fail("open " + root.native());
    constexpr int kChildren = 40;
    std::vector<long> share(kChildren);
    long weights = 0;
    for (int i = 1; i < kChildren; ++i)
        weights += 1 + (i * 7) % 13;
    for (int i = 0; i < kChildren; ++i)
        share[std::size_t(i)] = i == 0 ? entries / 4 : (entries - entries / 4) * (1 + (i * 7) % 13) / weights;

    const std::string payload(3000, 'x');
    long made = 0;
    for (int i = 0; i < kChildren; ++i) {
        const std::string childName = "child-" + std::to_string(i);
        const int childFd = openFolder(rootFd, childName.c_str());
        ++made;
        long left = share[std::size_t(i)] - 1;
        for (int top = 0; left > 0; ++top) {
            const int topFd = openFolder(childFd, ("t" + std::to_string(top)).c_str());
            --left;
            for (int sub = 0; sub < 10 && left > 0; ++sub) {
                const int subFd = openFolder(topFd, ("s" + std::to_string(sub)).c_str());
                --left;
                for (int f = 0; f < 50 && left > 0; ++f, --left) {
                    const std::string name = "f" + std::to_string(f);
                    const long serial = made + share[std::size_t(i)] - left;
                    if (f > 0 && serial % 97 == 0) {
                        ::linkat(subFd, ("f" + std::to_string(f - 1)).c_str(), subFd, name.c_str(), 0);
                        continue;
                    }
                    if (serial % 101 == 0) {
                        ::symlinkat("f0", subFd, name.c_str());
                        continue;
                    }
                    const int fd =
                        ::openat(subFd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                    if (fd < 0)
                        fail("create " + name);
                    if (serial % 5 == 0 &&
                        ::write(fd, payload.data(), payload.size()) != ssize_t(payload.size()))
                        fail("write " + name);
                    ::close(fd);
                }
                ::close(subFd);
            }
            ::close(topFd);
        }
        made += share[std::size_t(i)] - 1;
        ::close(childFd);
    }
    ::close(rootFd);
    return made;
}

struct Peer
{
    // `compared`: its total must equal the sizer's.
    Peer(std::string name, std::function<long long()> run, bool compared = true)
        : name(std::move(name)), run(std::move(run)), compared(compared)
    {}

    std::string name;
    std::function<long long()> run; // returns the total it found
    std::vector<double> seconds;
    std::vector<double> cpu; // processor seconds of each run: this process's threads, or the child's
    long long total = 0;
    bool compared = true;
};

double cpuSeconds(int who)
{
    struct rusage usage = {};
    ::getrusage(who, &usage);
    const auto of = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return of(usage.ru_utime) + of(usage.ru_stime);
}

// Whether the caches can be dropped (root, and the file is there to write).
bool canDropCaches()
{
    return ::geteuid() == 0 && ::access("/proc/sys/vm/drop_caches", W_OK) == 0;
}

// Writes back dirty pages, then drops the page, dentry and inode caches, so that the next walk reads
// folders and inodes from the disk.
void dropCaches()
{
    ::sync();
    const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
    if (fd < 0 || ::write(fd, "3", 1) != 1)
        fail("drop caches");
    ::close(fd);
}

long long runTool(const qm::ProcessRequest& request)
{
    const auto outcome = qm::ProcessRunner().run(request);
    if (!outcome || !outcome->succeeded()) {
        std::fprintf(stderr, "qm_sizer_children_bench: %s failed\n", request.program.c_str());
        std::exit(1);
    }
    return std::atoll(outcome->standardOutput.constData());
}

// gdu -n -p lists every child with its size; the sum of the listed sizes is its total.
long long runGdu(const qm::ProcessRequest& request)
{
    const auto outcome = qm::ProcessRunner().run(request);
    if (!outcome || !outcome->succeeded()) {
        std::fprintf(stderr, "qm_sizer_children_bench: gdu failed\n");
        std::exit(1);
    }
    long long total = 0;
    for (const QByteArray& line : outcome->standardOutput.split('\n'))
        total += std::atoll(line.trimmed().constData());
    return total;
}

long long sizeChildren(const qm::FileScanner& scanner, const std::filesystem::path& folder, long& entries)
{
    long long total = 0;
    entries = 0;
    scanner.streamChildren(folder,
                           [&](const qm::SizedEntry& e) {
                               total += e.bytes;
                               ++entries;
                           },
                           {});
    return total;
}

// One DirectoryWalk of `folder` as the bounded sizer walks (large folders split, helpers from a
// budget of threads - 1), summing every entry that is not a folder: that sizer's walk without its
// shared node count.
long long walkAlone(const std::filesystem::path& folder, int threads)
{
    return sizerWalk(folder, threads);
}

// The load averages seen at the start of each round, for the figures they stand beside.
struct Loads
{
    double least = 1e9;
    double most = 0;
    void see(double load)
    {
        least = std::min(least, load);
        most = std::max(most, load);
    }
};

// Interleaved rounds: each round runs every side once, in turn; `cold` drops the caches before each.
Loads measure(std::vector<Peer>& peers, int runs, bool cold)
{
    for (Peer& peer : peers) {
        peer.seconds.clear();
        peer.cpu.clear();
        if (!cold)
            peer.run(); // warm the cache, and the peer
    }
    Loads loads;
    for (int round = 0; round < runs; ++round) {
        loads.see(loadAverage());
        for (Peer& peer : peers) {
            if (cold)
                dropCaches();
            const double selfBefore = cpuSeconds(RUSAGE_SELF);
            const double childrenBefore = cpuSeconds(RUSAGE_CHILDREN);
            const auto start = Clock::now();
            peer.total = peer.run();
            peer.seconds.push_back(seconds(Clock::now() - start));
            peer.cpu.push_back(cpuSeconds(RUSAGE_SELF) - selfBefore + cpuSeconds(RUSAGE_CHILDREN) -
                               childrenBefore);
        }
    }
    loads.see(loadAverage());
    return loads;
}

// The goals a condition is held to on the generated tree (none on the second folder, nor cold, whose gap
// is measured and explained instead).
enum class Held { none, quiet, loaded };

// Prints the table and the goals' ratios, judging them in `goals` as `held` says; false when a compared
// total differs from the sizer's.
bool print(const std::string& title, const std::vector<Peer>& peers, const Loads& loads, std::size_t floor,
           std::size_t wideFloor, std::size_t gdu, Held held, Goals& goals)
{
    const double base = median(peers[0].seconds);
    std::printf("\n%s; load average %.1f to %.1f over the rounds\n%-34s %10s %10s %10s %18s %14s\n",
                title.c_str(), loads.least, loads.most, "side", "min s", "median s", "cpu s", "total bytes",
                "median / sizer");
    bool same = true;
    for (const Peer& peer : peers) {
        const double m = median(peer.seconds);
        const bool differs = peer.compared && peer.total != peers[0].total;
        same = same && !differs;
        std::printf("%-34s %10.4f %10.4f %10.3f %18lld %14.2f%s\n", peer.name.c_str(), minimum(peer.seconds),
                    m, median(peer.cpu), peer.total, m / base, differs ? "   TOTAL DIFFERS" : "");
    }
    // The floor is the faster of the minimal walker's two thread counts.
    const std::size_t best =
        median(peers[wideFloor].seconds) < median(peers[floor].seconds) ? wideFloor : floor;
    const double toFloor = base / median(peers[best].seconds);
    std::printf("  sizer / floor = %.2f against %s (medians; minimums %.2f)\n", toFloor,
                peers[best].name.c_str(), minimum(peers[0].seconds) / minimum(peers[best].seconds));
    printRatio(peers[gdu].name, peers[gdu].seconds, peers[0].name, peers[0].seconds);
    if (held == Held::quiet) {
        goals.atMost("sizer / floor, quiet", toFloor, 1.10);
        goals.atLeast("gdu / sizer, quiet", median(peers[gdu].seconds) / base, 3.0);
    } else if (held == Held::loaded) {
        goals.atMost("sizer / floor, loaded", toFloor, 1.25);
    }
    for (std::size_t i = 1; i < peers.size(); ++i) {
        if (i != floor && i != wideFloor)
            std::printf("  %s / floor = %.2f (medians)\n", peers[i].name.c_str(),
                        median(peers[i].seconds) / median(peers[floor].seconds));
    }
    return same;
}

// The sizer as a process of its own: `--ours-once FOLDER` prints the children's total.
int oursOnce(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: qm_sizer_children_bench --ours-once FOLDER\n");
        return 2;
    }
    long entries = 0;
    std::printf("%lld\n", sizeChildren(qm::FileScanner(), argv[2], entries));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (isOursOnce(argc, argv))
        return oursOnce(argc, argv);
    const bool wholeProcess = takeFlag(argc, argv, kWholeProcess);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as it comes, also into a file
    Options options;
    bool sizeUsr = true;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool hasValue = i + 1 < argc;
        if (flag == "--entries" && hasValue)
            options.entries = std::atol(argv[++i]);
        else if (flag == "--runs" && hasValue)
            options.runs = std::max(1, std::atoi(argv[++i]));
        else if (flag == "--dir" && hasValue)
            options.dir = argv[++i];
        else if (flag == "--usr" && hasValue)
            options.usr = argv[++i];
        else if (flag == "--no-usr")
            sizeUsr = false;
        else if (flag == "--no-du")
            options.du = false;
        else if (flag == "--no-load")
            options.load = false;
        else if (flag == "--cold")
            options.cold = true;
        else if (flag == "--bounded")
            options.bounded = true;
        else if (flag == "--floor-threads" && hasValue)
            options.floorThreads = std::max(1, std::atoi(argv[++i]));
        else if (flag == "--helpers-after" && hasValue) {
            const std::string list = argv[++i];
            for (std::size_t at = 0; at < list.size();) {
                const std::size_t comma = std::min(list.find(',', at), list.size());
                options.helpersAfter.push_back(std::atol(list.substr(at, comma - at).c_str()));
                at = comma + 1;
            }
        }
    }
    const WorkDir work(options.dir, "sizer-children");
    options.dir = work.path() / "tree";
    if (!std::filesystem::exists("/usr/bin/gdu")) {
        std::fprintf(stderr, "qm_sizer_children_bench: needs /usr/bin/gdu\n");
        return 1;
    }

    std::printf("generating %ld entries in %s ...\n", options.entries, options.dir.c_str());
    const long made = generate(options.dir, options.entries);
    const int processors = qm::Processors::count();
    const qm::bench::FloorWalk floorWalk(options.floorThreads > 0 ? options.floorThreads : processors);
    // The sizer runs up to width() walks at once; under load, more threads take a larger share of the
    // processors, so the floor is also timed with as many.
    const qm::bench::FloorWalk wideFloor(qm::FileScanner::defaultWidth());
    std::printf("tree: %ld entries under 40 children; width %d on %d processors; the floor walks with %d "
                "threads\n",
                made, qm::FileScanner::defaultWidth(), processors, floorWalk.threads());

    const qm::FileScanner sizer;
    qm::FileScanner::Services oneThread;
    oneThread.walkThreads = 1;
    const qm::FileScanner sizerOneThread(oneThread);
    std::vector<qm::FileScanner> thresholds;
    for (const long after : options.helpersAfter) {
        qm::FileScanner::Services services;
        services.walkHelpersAfter = after;
        thresholds.emplace_back(services);
    }

    bool same = true;
    Goals goals;
    std::vector<std::filesystem::path> folders{options.dir};
    if (sizeUsr)
        folders.push_back(options.usr);
    for (const std::filesystem::path& folder : folders) {
        qm::ProcessRequest du;
        du.program = "/usr/bin/du";
        du.arguments = {"-s", "-B1", folder.native()};
        qm::ProcessRequest gdu;
        gdu.program = "/usr/bin/gdu";
        gdu.arguments = {"-n", "-p", "-c", "--no-prefix", "--config-file", "/dev/null", folder.native()};
        gdu.environment.push_back("HOME=/nonexistent");

        long entries = 0;
        const auto floorName = [](const qm::bench::FloorWalk& walk) {
            return "floor (" + std::to_string(walk.threads()) + " threads)";
        };
        std::vector<Peer> peers{
            {"sizer (streamChildren)", [&] { return sizeChildren(sizer, folder, entries); }},
            {floorName(floorWalk), [&] { return floorWalk.sizeChildren(folder); }},
            {"gdu -n -p", [&] { return runGdu(gdu); }, false},
            {floorName(wideFloor), [&] { return wideFloor.sizeChildren(folder); }},
            {"sizer, no helper threads",
             [&] {
                 long ignored = 0;
                 return sizeChildren(sizerOneThread, folder, ignored);
             }},
        };
        if (options.du)
            peers.push_back({"du -s -B1", [&] { return runTool(du); }, false});
        for (std::size_t i = 0; i < thresholds.size(); ++i) {
            peers.push_back({"sizer, helpers after " + std::to_string(options.helpersAfter[i]), [&, i] {
                                 long ignored = 0;
                                 return sizeChildren(thresholds[i], folder, ignored);
                             }});
        }
        if (options.bounded && folder != options.dir) {
            peers.push_back({"bounded sizer size()",
                             [&] {
                                 return qlonglong(qm::BoundedSizer().size(
                                     folder, {}, made * 1000 + 100'000'000, false, 3600.0, nullptr, {}));
                             },
                             false});
            // The bounded sizer's walk alone (no node cap counted, no walker thread to hand over to),
            // with its four threads per processor and with one per processor: where its time goes.
            for (const int perProcessor : {4, 1}) {
                peers.push_back({"its walk alone, " + std::to_string(perProcessor * processors) + " threads",
                                 [&, perProcessor] { return walkAlone(folder, perProcessor * processors); },
                                 false});
            }
        }
        if (wholeProcess)
            peers.push_back({"sizer as a process",
                             [&] { return std::atoll(runOursOnce({folder.native()}).output.c_str()); }});
        constexpr std::size_t floor = 1;
        constexpr std::size_t gduRow = 2;
        constexpr std::size_t wideRow = 3;
        Loads loads = measure(peers, options.runs, false);
        const bool generated = folder == options.dir;
        same = print(folder.native() + ", quiet (" + std::to_string(entries) + " children sized)", peers,
                     loads, floor, wideRow, gduRow, generated ? Held::quiet : Held::none, goals) &&
               same;
        if (options.load) {
            const BusyLoops load(processors);
            loads = measure(peers, options.runs, false);
            same = print(folder.native() + ", under load (one busy loop per processor)", peers, loads, floor,
                         wideRow, gduRow, generated ? Held::loaded : Held::none, goals) &&
                   same;
        }
        if (options.cold) {
            if (!canDropCaches()) {
                std::printf("\n%s, cold: skipped (dropping the caches needs root)\n", folder.c_str());
            } else {
                loads = measure(peers, options.runs, true);
                same = print(folder.native() + ", cold (caches dropped before every run of every side)",
                             peers, loads, floor, wideRow, gduRow, Held::none, goals) &&
                       same;
            }
        }
    }
    if (!same) {
        std::printf("\na total differs from the sizer's\n");
        return 1;
    }
    return goals.exitStatus();
}
