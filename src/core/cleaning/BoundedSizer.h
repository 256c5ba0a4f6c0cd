#pragma once

#include "core/cleaning/CoverageFlag.h"
#include "platform/FileSystem.h"

#include <QDateTime>

#include <optional>
#include <stop_token>
#include <vector>

namespace qm {

// The one bounded sizer every feature measures files and folders with: capped in entries and in real
// time, cancellable, never following a link. A plain value holding its file-system access; copies are
// cheap and may be used from several threads at once. It knows no junk kind, no home and no
// application: callers name what to measure.
class BoundedSizer
{
public:
    // Every junk item and leftover is measured with at most this many entries and this many seconds
    // of real time; reaching the entry cap does not make a kind incomplete.
    static constexpr qint64 kNodeLimit = 200'000;
    static constexpr double kDeadlineSeconds = 90.0;

    // With no argument: the real file system.
    explicit BoundedSizer(FileSystem fileManager = {});

    const FileSystem& fileManager() const { return m_fileManager; }

    // What measuring one child found: its size as `size` gives it, whether the measurement met a
    // denial or its deadline, and, when it measured 0 bytes, whether the child could not be read; else
    // its modification time and when anything in it was last written (`newestWritten`).
    struct ChildSize
    {
        qint64 bytes = 0;
        bool coverageHit = false;
        bool unreadable = false;
        std::optional<QDateTime> modified;
        // For a child that is not a folder, its own modification time. For a folder that measured more
        // than 0 bytes, the newest modification time of the entries in it that are not folders (files,
        // links, …), whose own time a move never changes; folders' own times are left out, since they
        // change whenever anything is moved in or out of them (by this program's clean and undo as by
        // anyone). None when the walk did not see every entry (its cap, its deadline, a denial, a
        // cancellation), so something newer may have been missed.
        std::optional<QDateTime> newestWritten;
    };
    // The measurements of the first `sizes.size()` names, in their order; the rest were not begun
    // (cancellation, or no thread could be started to take them; `noThread` when none could).
    struct ChildSizes
    {
        std::vector<ChildSize> sizes;
        bool noThread = false;
    };
    // Measures the children `names` of `of` (entry cap not counted, `deadline` seconds each, up to one
    // cached walker thread per processor, each claiming the next child in order and walking it itself,
    // while the caller watches each child's deadline and cancellation). When `stop` is triggered no
    // further child is begun and those under way keep what they counted so far. Does not list `of`:
    // the caller names the children.
    ChildSizes sizeChildren(const Path& of, const std::vector<Path>& names, std::stop_token stop = {},
                            double deadline = kDeadlineSeconds) const;

    // The allocated size of `of` in bytes (st_blocks * 512, so sparse files count what they occupy
    // and every hard link counts once per name). Anything that is not a folder (a link counts
    // itself) is measured on the calling thread; a path that cannot be read at all measures 0 and
    // leaves `coverage` alone. A folder is walked on a cached walker thread that no other walk uses
    // meanwhile (joined, once it proves large, by helpers up to `walkWidth` threads in all, from one
    // budget of four threads per processor that every walk of the process shares, each handed the
    // shallowest folder still waiting), never following a link and never entering a kernel pseudo
    // file system, while the
    // caller waits for at most 0.25 s at a time and wakes as soon as it ends:
    // - `excluding`: paths (compared after "." and ".." are cleaned up) whose entries and subtrees
    //   add nothing; a sibling whose name merely starts the same is still measured.
    // - `nodeLimit`: at most nodeLimit + 1 entries are measured; reaching the cap raises `coverage`
    //   only when `flagCapAsIncomplete`.
    // - `deadline`: seconds of real time from the call; when it passes the total so far is
    //   returned and `coverage` raised. 0 or less (or NaN) measures nothing and raises `coverage`.
    // - `stop`: cancellation returns the total so far at once and leaves `coverage` alone.
    // A permission denial met anywhere in the folder raises `coverage`. A walker still running
    // when the call returns owns everything it uses and ends at its next entry. Never fails.
    qint64 size(const Path& of, const std::vector<Path>& excluding, qint64 nodeLimit,
                bool flagCapAsIncomplete, double deadline, CoverageFlag* coverage,
                std::stop_token stop) const;

    // The threads one walk uses, its own included, when it starts with `othersRunnable` tasks of other
    // programs ready to run on `processors` processors: one per processor, and one more for each such
    // task, up to four per processor. On an idle machine threads beyond the processors only contend
    // for the same folders in the kernel; on a busy one each thread gets its share of a processor, so
    // the walk takes more to keep its pace.
    static int walkWidth(int processors, int othersRunnable);

private:
    FileSystem m_fileManager;
};

} // namespace qm
