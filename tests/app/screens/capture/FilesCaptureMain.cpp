// Drives the Files page through the states of both its tools and saves a picture of each, for people to
// look at (never compared by pixels). Needs a display (see with_xvfb.sh).
// Usage: qm_files_capture OUTPUT_FOLDER
// Writes OUTPUT_FOLDER/files-NAME.png; exits 1 when a state was not reached or a picture not saved.
#include "FilesScreenHarness.h"
#include "ScreenCapture.h"
#include "app/platform/UiTranslations.h"

#include <QGuiApplication>
#include <QQuickItem>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using qm::test::FilesScreenHarness;
using qm::test::ScreenCapture;

// The page size handed to the harness's open; main also places the resting pointer from it, 4
// pixels inside the right edge at half the height, here (896, 380).
const QSize kPageSize(900, 760);
// Long enough for the switch of states and the medallions to settle, milliseconds.
constexpr int kSettleMs = 900;
// A decimal megabyte for the fixture sizes, so 38 * kMB is 38,000,000 bytes.
constexpr qint64 kMB = 1'000'000;

// Returns false after recording the harness's load errors, one per line, as the run's failure, so
// each caller can simply return.
bool open(FilesScreenHarness& h, ScreenCapture& shot)
{
    if (h.open(kPageSize))
        return true;
    return shot.fail(QStringLiteral("the page did not load: ") + h.errors().join(QLatin1Char('\n')));
}

// Settles until the tool's shown content item is named `content`; when settle gives up, the run is
// marked failed with "never reached" and false comes back.
bool reach(FilesScreenHarness& h, ScreenCapture& shot, const char* content)
{
    return shot.check(h.settle([&] { return h.toolContentName() == QLatin1String(content); }),
                      QStringLiteral("never reached ") + QLatin1String(content));
}

// Each step builds on the state the one before it left: idle, held scan, results, selection,
// confirm, failure, everything cleaned, then empty.
void largeFiles(ScreenCapture& shot)
{
    FilesScreenHarness h;
    // Each file gets its own fill letter, unlike the duplicates run where copies share one. The
    // names try long text, text that looks like markup, and a byte that is not valid UTF-8.
    h.file("Holiday video 2023 — final cut (4K master, do not delete).mov", 38 * kMB, 'a');
    h.file("Disk image.iso", 24 * kMB, 'b');
    h.file("<b>notes<br>.txt", 16 * kMB, 'c');
    const fs::path backup = h.file("Backup.tar", 14 * kMB, 'd');
    // A second name for Backup.tar's data, so the results hold a linked pair.
    h.home().hardLink(backup, "Docs/Backup copy.tar");
    h.file(std::string("Recording \xff.wav"), 12 * kMB, 'e');
    // The search is held while this is set, so its live count can be seen.
    std::atomic<bool> hold{false};
    auto real = qm::FileScanner(h.scanning());
    // While `hold` is set, it reports 48,213 visited entries and then sleeps in 5 ms steps until
    // `hold` is cleared. Only after that does it run the real scan with the same arguments.
    h.useLargeFileSearch([&hold, real](const qm::Path& root, qint64 minBytes, std::optional<int> months,
                                       const qm::FileScanner::VisitSink& progress, std::stop_token stop) {
        if (hold.load()) {
            progress(48'213);
            while (hold.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return real.scanLargeFiles(root, minBytes, months, progress, std::move(stop));
    });
    if (!open(h, shot))
        return;
    shot.shoot(h, QStringLiteral("large-idle"));

    h.largeFiles().setMinMB(10);
    // Set before scan(), so the first search stalls after its progress report.
    hold = true;
    h.largeFiles().scan();
    h.settle([&] { return h.largeFiles().scannedCount() > 0; });
    shot.shoot(h, QStringLiteral("large-scanning"));
    // Clearing the hold lets the real scan run on to the results.
    hold = false;
    if (!reach(h, shot, "resultsState"))
        return;
    shot.shoot(h, QStringLiteral("large-results"));

    // toggle flips a file's selection, so these two files end up selected only if they start
    // unselected.
    for (const qm::FileEntry& file : h.largeFiles().files()) {
        if (file.name.native().starts_with("Disk") || file.name.native().starts_with("<b>"))
            h.largeFiles().toggle(file.id);
    }
    // 400 ms here instead of the default 900.
    shot.shoot(h, QStringLiteral("large-selected"), 400);
    // The dialog is shown for its picture and hidden again without cleaning.
    h.largeFiles().setShowConfirm(true);
    shot.shoot(h, QStringLiteral("large-confirm"), 500);
    h.largeFiles().setShowConfirm(false);

    // One chosen file is gone before the clean: the failure alert.
    fs::remove(h.home().path("Docs/Disk image.iso"));
    h.largeFiles().confirmClean();
    if (!shot.check(h.settle([&] { return !h.largeFiles().cleaning(); }),
                    QStringLiteral("the clean never ended")))
        return;
    shot.shoot(h, QStringLiteral("large-failure"), 500);
    // Clears the alert so it does not show in the later pictures.
    h.largeFiles().setFailureNote(QString());

    // Without the linked pair, everything left can move: all matched files in the Trash.
    std::error_code ignored;
    // The error_code overload does not throw when a file is already gone.
    fs::remove(h.home().path("Docs/Backup copy.tar"), ignored);
    fs::remove(h.home().path("Docs/Backup.tar"), ignored);
    h.largeFiles().setMinMB(10);
    h.largeFiles().scan();
    if (!reach(h, shot, "resultsState"))
        return;
    // Selects whatever is still unselected, so every match is chosen before the clean.
    for (const qm::FileEntry& file : h.largeFiles().files()) {
        if (!file.isSelected)
            h.largeFiles().toggle(file.id);
    }
    h.largeFiles().confirmClean();
    if (!reach(h, shot, "cleanedAllState"))
        return;
    shot.shoot(h, QStringLiteral("large-cleanedall"));

    // Above the largest fixture file (38 MB), so the search matches nothing.
    h.largeFiles().setMinMB(2000);
    h.largeFiles().scan();
    if (!reach(h, shot, "emptyState"))
        return;
    shot.shoot(h, QStringLiteral("large-empty"));
    // Collects the Qt warnings gathered over this whole run.
    shot.checkWarnings(h.warnings());
}

// The texts of a search that could not read everything, with and without matches.
void largeFilesIncomplete(ScreenCapture& shot)
{
    // Each pass builds a fresh harness with full disk access off.
    for (const bool withFiles : {false, true}) {
        FilesScreenHarness h;
        h.setFullDiskAccess(false);
        h.useLargeFileSearch([withFiles](const qm::Path& root, qint64, std::optional<int>,
                                         const qm::FileScanner::VisitSink&, std::stop_token) {
            qm::FileScanner::LargeFiles found;
            for (int i = 0; withFiles && i < 4; ++i) {
                qm::FileEntry entry;
                entry.url = root / ("Project " + std::to_string(i + 1) + ".zip");
                entry.name = entry.url.filename();
                // i = 0..3 gives 900, 750, 600 and 450 MB, so the list is already ordered largest
                // first.
                entry.bytes = (900 - 150 * i) * kMB;
                found.entries.push_back(entry);
            }
            found.incomplete = true;
            return found;
        });
        if (!open(h, shot))
            return;
        h.largeFiles().scan();
        if (!reach(h, shot, withFiles ? "resultsState" : "emptyState"))
            return;
        shot.shoot(h,
                   withFiles ? QStringLiteral("large-incomplete") : QStringLiteral("large-empty-incomplete"));
        shot.checkWarnings(h.warnings());
    }
}

void duplicates(ScreenCapture& shot)
{
    FilesScreenHarness h;
    h.setFullDiskAccess(false);
    for (const char* name : {"Report.pdf", "Report (1).pdf", "Old/Report.pdf"})
        h.file(name, 3 * kMB, 'r');
    for (const char* name : {"Photo.heic", "Photos/Photo copy.heic"})
        h.file(name, 2 * kMB, 'p');
    for (const char* name : {"link-a.mov", "Movie.mov", "link-b.mov"})
        h.file(name, 5 * kMB, 'm');
    if (!open(h, shot))
        return;
    if (!shot.check(h.switchTo(QStringLiteral("Duplicates")), QStringLiteral("no Duplicates segment")))
        return;
    shot.shoot(h, QStringLiteral("duplicates-idle"));

    // Holds the scan at the file-open step, so the scanning state stays on screen until release().
    h.gate().arm(qm::FsStep::Open);
    h.duplicates().scan();
    h.settle([&] { return h.gate().holding(); });
    shot.shoot(h, QStringLiteral("duplicates-scanning"));
    h.gate().release();
    if (!reach(h, shot, "resultsState"))
        return;
    // Access is switched on only after the scan, and refreshFullDiskAccess makes the tool read it
    // again before the results picture.
    h.setFullDiskAccess(true);
    h.duplicates().refreshFullDiskAccess();
    shot.shoot(h, QStringLiteral("duplicates-results"));
    h.duplicates().setShowConfirm(true);
    shot.shoot(h, QStringLiteral("duplicates-confirm"), 500);
    h.duplicates().setShowConfirm(false);

    // Selects every file except the first one in each group, leaving out files already selected
    // and files that share an inode with another.
    for (const qm::DuplicateGroup& group : h.duplicates().groups()) {
        for (const qm::FileEntry& file : group.files) {
            if (&file != &group.files.front() && !file.isSelected && !file.sharesInode)
                h.duplicates().toggle(file.id);
        }
    }
    h.duplicates().confirmClean();
    if (!reach(h, shot, "cleanedAllState"))
        return;
    shot.shoot(h, QStringLiteral("duplicates-cleanedall"));

    // The next scan is expected to land in the empty state.
    h.duplicates().scan();
    if (!reach(h, shot, "emptyState"))
        return;
    shot.shoot(h, QStringLiteral("duplicates-empty"));
    shot.checkWarnings(h.warnings());
}

// Over the finder's candidate cap: the longer empty text with its note, and the note over a list.
void duplicatesIncomplete(ScreenCapture& shot)
{
    for (const bool withGroups : {false, true}) {
        FilesScreenHarness h;
        h.file("a1", 2 * kMB, 'a');
        h.file("a2", 2 * kMB, 'a');
        if (withGroups) {
            h.file("b1", 3 * kMB, 'b');
            h.file("b2", 3 * kMB, 'b');
        }
        // One below the number of same-content files each pass makes (2 files with cap 1, 4 with
        // cap 3), so the finder goes over its cap either way.
        h.scanning().maxDuplicateCandidates = withGroups ? 3 : 1;
        if (!open(h, shot) || !h.switchTo(QStringLiteral("Duplicates")))
            return;
        h.duplicates().scan();
        // Waits on the tool's phase name rather than on the shown content item.
        if (!shot.check(h.settle([&] { return h.duplicates().phaseName() == QStringLiteral("results"); }),
                        QStringLiteral("no results")))
            return;
        shot.check(h.duplicates().scanIncomplete(), QStringLiteral("the search was complete"));
        shot.shoot(h, withGroups ? QStringLiteral("duplicates-incomplete")
                                 : QStringLiteral("duplicates-empty-incomplete"));
        shot.checkWarnings(h.warnings());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object is made, together with keepNoShaderCache, which has to
    // come before it.
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    qm::test::keepNoShaderCache();
    QGuiApplication app(argc, argv);
    // Plural messages read as English, as in the program.
    const qm::UiTranslations english;
    const QString folder = ScreenCapture::outputFolder(QCoreApplication::arguments(), "qm_files_capture");
    // Bad arguments exit with 2, which keeps them apart from a failed capture (1).
    if (folder.isEmpty())
        return 2;
    ScreenCapture shot(folder, QStringLiteral("files"), QPoint(kPageSize.width() - 4, kPageSize.height() / 2),
                       kSettleMs);
    // Each run builds its own harness, and all of them share `shot`, so one failure anywhere makes
    // the exit code 1.
    largeFiles(shot);
    largeFilesIncomplete(shot);
    duplicates(shot);
    duplicatesIncomplete(shot);
    return shot.failed() ? 1 : 0;
}
