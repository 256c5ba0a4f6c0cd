// Cleans a cache folder of N files, then undoes three cleans of it, while another thread keeps
// exchanging that folder with a symbolic link to an outside folder of same-named files
// (renameat2 with RENAME_EXCHANGE, in a tight loop). For the clean it prints how many outside files
// went to the Trash; for each undo, how many files were put back into the outside folder, whose
// names are free so that a wrong restore shows as a file. The sound figure is 0 every time. How often
// an exchange lands between a check and a move depends on the machine, so this is a measurement,
// not a test: the behaviour itself is asserted by the cleaner's step-hook tests.
//
// Works in a home of its own (HOME and XDG_DATA_HOME point into the work folder), so the real
// Trash is never touched.
//
// Usage: qm_cleaner_race_bench [--files N] [--dir DIR]
//   --files  files in the cleaned folder (default 2000)
//   --dir    the work folder (default: a new temporary folder, removed at the end)

#include "../support/BenchSupport.h"
#include "core/cleaning/Cleaner.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace qm::bench;
namespace fs = std::filesystem;

std::string nameOf(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "f%04d", i);
    return name;
}

int countEntries(const fs::path& folder)
{
    std::error_code ec;
    int n = 0;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != end(it); it.increment(ec))
        ++n;
    return n;
}

void emptyFolder(const fs::path& folder)
{
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec || !fs::create_directory(folder, ec))
        fail("renew " + folder.native());
}

// Exchanges `a` and `b` (renameat2 RENAME_EXCHANGE) as fast as it can until it goes, and leaves them
// as they were found.
class Exchanger
{
public:
    Exchanger(fs::path a, fs::path b) : m_a(std::move(a)), m_b(std::move(b))
    {
        m_thread = std::thread([this] {
            bool swapped = false;
            while (!m_stop.load(std::memory_order_relaxed)) {
                if (::renameat2(AT_FDCWD, m_a.c_str(), AT_FDCWD, m_b.c_str(), RENAME_EXCHANGE) == 0)
                    swapped = !swapped;
            }
            if (swapped)
                (void)::renameat2(AT_FDCWD, m_a.c_str(), AT_FDCWD, m_b.c_str(), RENAME_EXCHANGE);
        });
    }
    ~Exchanger()
    {
        m_stop = true;
        m_thread.join();
    }
    Exchanger(const Exchanger&) = delete;
    Exchanger& operator=(const Exchanger&) = delete;

private:
    fs::path m_a;
    fs::path m_b;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

int main(int argc, char** argv)
{
    int files = 2000;
    fs::path dir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--files" && i + 1 < argc)
            files = std::atoi(argv[++i]);
        else if (arg == "--dir" && i + 1 < argc)
            dir = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--files N] [--dir DIR]\n", argv[0]);
            return 2;
        }
    }
    if (files <= 0 || files > 9999) {
        std::fprintf(stderr, "--files takes 1 to 9999\n");
        return 2;
    }

    const WorkDir work(dir, "cleaner-race");
    const fs::path home = work.path() / "home";
    const fs::path cache = home / ".cache";
    const fs::path folder = cache / "p";
    const fs::path outside = home / "outside";
    const fs::path elsewhere = home / "elsewhere";
    const fs::path link = elsewhere / "p";
    std::error_code ec;
    for (const fs::path& made : {folder, outside, elsewhere, home / ".local/share"}) {
        if (!fs::create_directories(made, ec) && ec)
            fail("make " + made.native());
    }
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    fs::create_symlink(outside, link, ec);
    if (ec)
        fail("link " + link.native());

    std::vector<qm::ScanItem> items;
    for (int i = 0; i < files; ++i) {
        writeFile((folder / nameOf(i)).native(), "0123456789");
        writeFile((outside / nameOf(i)).native(), "0123456789");
        qm::ScanItem item;
        item.url = folder / nameOf(i);
        item.name = QString::fromStdString(nameOf(i));
        items.push_back(item);
    }
    const qm::Cleaner cleaner{qm::SafetyGuard({cache})};

    std::printf("load average %.2f\n", loadAverage());
    qm::CleanReport report;
    {
        const Exchanger exchanger(folder, link);
        report = cleaner.clean(items);
    }
    std::printf("clean: %d of %d outside files moved to the Trash (%zu trashed in all)\n",
                files - countEntries(outside), files, report.trashed.size());

    emptyFolder(outside);
    for (int run = 1; run <= 3; ++run) {
        for (int i = 0; i < files; ++i) {
            if (!fs::exists(folder / nameOf(i)))
                writeFile((folder / nameOf(i)).native(), "0123456789");
        }
        const qm::CleanReport toUndo = cleaner.clean(items);
        qm::UndoResult undone;
        {
            const Exchanger exchanger(folder, link);
            undone = cleaner.undo(toUndo);
        }
        std::printf("undo %d: %d of %zu files restored into the outside folder (%lld restored in all)\n", run,
                    countEntries(outside), toUndo.trashed.size(), static_cast<long long>(undone.restored));
        emptyFolder(outside);
    }
    return 0;
}
