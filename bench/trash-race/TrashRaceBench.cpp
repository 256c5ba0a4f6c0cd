// Trashes files while another thread keeps exchanging the trash folder with a symbolic link to a folder
// that is not the user's trash (renameat2 with RENAME_EXCHANGE, in a tight loop), and counts where the
// items and their info files landed. Two cases:
//   volume  a tmpfs whose top folder anyone may write in (mode 0777, no sticky bit), as a shared data
//           partition or USB stick; the items lie in a 0700 folder there and go to `$topdir/.Trash-$uid`,
//           which is exchanged with a link to another account's folder
//   home    a home trash (`$XDG_DATA_HOME/Trash`) exchanged with a link to another folder of the home,
//           as another program of the user could
// For each round it prints the items trashed and refused, the items and info files that landed in the
// linked folder (outside the user's trash: the figure that must be 0), and the trashed items whose
// reported place does not hold them once the exchanges stop; then where the items are: still in place,
// and in the user's trash with their info files.
//
// Needs root for the volume case (it mounts a tmpfs); without it only the home case runs.
//
// Usage: qm_trash_race_bench [--files N] [--runs R] [--case volume|home|both]
//   --files  files trashed per round (default 2000)
//   --runs   rounds per case (default 5)
//   --case   which case to run (default both)

#include "../support/BenchSupport.h"
#include "platform/AnchoredPath.h"
#include "platform/Trash.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace qm::bench;
namespace fs = std::filesystem;

struct Options
{
    int files = 2000;
    int runs = 5;
    bool volume = true;
    bool home = true;
};

struct Round
{
    int trashed = 0;
    int refused = 0;
    int itemsOutside = 0;
    int infoOutside = 0;
    int misreported = 0;
    int inPlace = 0;     // items still where they were
    int inTrash = 0;     // items in the user's trash
    int infoInTrash = 0; // info files there
};

// The number of entries of a folder (0 when it cannot be read).
int entriesOf(const fs::path& folder)
{
    std::error_code error;
    int count = 0;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        ++count;
    return count;
}

void makeFolder(const fs::path& path, mode_t mode)
{
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST)
        fail("mkdir " + path.native());
    if (::chmod(path.c_str(), mode) != 0)
        fail("chmod " + path.native());
}

// Trashes `count` files of `items` while a thread exchanges `trashName` and `linkName` (entries of the
// folder `parent`) as fast as it can; `linked` is the folder the link leads to.
Round race(const fs::path& items, int count, const fs::path& parent, const std::string& trashName,
           const std::string& linkName, const fs::path& linked)
{
    std::vector<fs::path> names;
    for (int i = 0; i < count; ++i) {
        const fs::path file = items / ("item-" + std::to_string(i) + ".txt");
        writeFile(file.native(), "private data\n");
        names.push_back(file);
    }
    const int parentFd = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        fail("open " + parent.native());
    std::atomic<bool> stop{false};
    std::atomic<long> exchanges{0};
    std::thread attacker([&] {
        while (!stop.load(std::memory_order_relaxed)) {
            if (::renameat2(parentFd, trashName.c_str(), parentFd, linkName.c_str(), RENAME_EXCHANGE) == 0)
                exchanges.fetch_add(1, std::memory_order_relaxed);
        }
    });

    Round round;
    std::vector<fs::path> reported;
    const qm::Trash trash;
    for (const fs::path& file : names) {
        const auto moved = trash.moveToTrash(*qm::AnchoredPath::beneath(items, file));
        if (moved) {
            ++round.trashed;
            reported.push_back(*moved);
        } else {
            ++round.refused;
        }
    }
    stop = true;
    attacker.join();
    // Put the trash back under its own name.
    struct stat st;
    if (::fstatat(parentFd, trashName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode) &&
        ::renameat2(parentFd, trashName.c_str(), parentFd, linkName.c_str(), RENAME_EXCHANGE) != 0)
        fail("exchange back");
    ::close(parentFd);

    // The first item, trashed before the exchanges started, is not counted.
    round.inPlace = entriesOf(items);
    round.inTrash = entriesOf(parent / trashName / "files") - 1;
    round.infoInTrash = entriesOf(parent / trashName / "info") - 1;
    round.itemsOutside = entriesOf(linked / "files");
    round.infoOutside = entriesOf(linked / "info");
    for (const fs::path& place : reported) {
        if (::lstat(place.c_str(), &st) != 0)
            ++round.misreported;
    }
    if (exchanges.load() == 0)
        std::fprintf(stderr, "warning: the trash was never exchanged\n");
    return round;
}

void print(const char* name, int run, const Round& r)
{
    std::printf("  %-6s round %d: trashed %5d  refused %5d  outside: items %4d, info files %4d  "
                "misreported %4d  |  in place %5d, in the trash %5d (info files %5d)\n",
                name, run, r.trashed, r.refused, r.itemsOutside, r.infoOutside, r.misreported, r.inPlace,
                r.inTrash, r.infoInTrash);
    std::fflush(stdout);
}

// A volume whose top folder anyone may write in, without the sticky bit.
Round volumeRound(const fs::path& root, int run, int files)
{
    const fs::path top = root / ("volume-" + std::to_string(run));
    makeFolder(top, 0755);
    if (::mount("tmpfs", top.c_str(), "tmpfs", 0, "size=256m,mode=0777") != 0)
        fail("mount a tmpfs at " + top.native());
    const fs::path items = top / "items";
    makeFolder(items, 0700);
    // Another account's folder, laid out as a trash, and a link to it.
    const fs::path theirs = top / "theirs";
    makeFolder(theirs, 0777);
    makeFolder(theirs / "files", 0777);
    makeFolder(theirs / "info", 0777);
    if (::chown(theirs.c_str(), 65534, 65534) != 0)
        fail("chown " + theirs.native());
    const std::string trashName = ".Trash-" + std::to_string(::geteuid());
    if (::symlink("theirs", (top / "swap").c_str()) != 0)
        fail("symlink");
    // The user's trash exists before the exchanges start: one item trashed undisturbed makes it.
    writeFile((items / "first").native(), "x");
    if (!qm::Trash().moveToTrash(*qm::AnchoredPath::beneath(items, items / "first")))
        fail("trash the first item");

    const Round round = race(items, files, top, trashName, "swap", theirs);
    if (::umount2(top.c_str(), MNT_DETACH) != 0)
        fail("unmount " + top.native());
    return round;
}

// A home trash exchanged with a link to another folder of the home.
Round homeRound(const fs::path& root, int run, int files)
{
    const fs::path home = root / ("home-" + std::to_string(run));
    const fs::path dataHome = home / ".local/share";
    fs::create_directories(dataHome);
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    const fs::path items = home / "items";
    makeFolder(items, 0700);
    const fs::path elsewhere = home / "elsewhere";
    makeFolder(elsewhere, 0755);
    makeFolder(elsewhere / "files", 0755);
    makeFolder(elsewhere / "info", 0755);
    if (::symlink(elsewhere.c_str(), (dataHome / "swap").c_str()) != 0)
        fail("symlink");
    writeFile((items / "first").native(), "x");
    if (!qm::Trash().moveToTrash(*qm::AnchoredPath::beneath(items, items / "first")))
        fail("trash the first item");
    return race(items, files, dataHome, "Trash", "swap", elsewhere);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--files")
            options.files = std::atoi(value.c_str());
        else if (flag == "--runs")
            options.runs = std::atoi(value.c_str());
        else if (flag == "--case") {
            options.volume = value != "home";
            options.home = value != "volume";
        } else {
            std::fprintf(stderr, "usage: %s [--files N] [--runs R] [--case volume|home|both]\n", argv[0]);
            return 2;
        }
    }
    if (options.volume && ::geteuid() != 0) {
        std::fprintf(stderr, "the volume case needs root (it mounts a tmpfs): skipped\n");
        options.volume = false;
    }
    char pattern[] = "/tmp/qm-trash-race-XXXXXX";
    if (!::mkdtemp(pattern))
        fail("mkdtemp");
    const fs::path root(pattern);
    ::chmod(root.c_str(), 0755);

    std::printf("%d files per round, %d rounds; the trash folder is exchanged with a link all along\n",
                options.files, options.runs);
    for (int run = 1; run <= options.runs; ++run) {
        if (options.volume)
            print("volume", run, volumeRound(root, run, options.files));
        if (options.home)
            print("home", run, homeRound(root, run, options.files));
    }
    std::error_code error;
    fs::remove_all(root, error);
    return 0;
}
