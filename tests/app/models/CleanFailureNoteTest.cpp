/*
 * Checks the wording of failure notes for cleaning, uninstalling and undoing. The first test runs
 * CleanFailureNote::word over a table of counts, with or without a protected item, and with access
 * granted or not. It checks the text, the needsFullDiskAccess flag, and that the access callback
 * is asked only when a protected item is given. The second test loads a reordered catalogue and
 * checks that three note builders join their two sentences through the catalogue's message rather
 * than by concatenation.
 */
#include "app/models/CleanFailureNote.h"

#include "app/models/FileToolCleaning.h"
#include "app/models/UninstallFailureNote.h"
#include "support/InstalledCatalogue.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace qm {
namespace {

TEST(CleanFailureNoteTest, WordsTheCountAndTheProtectedItem)
{
    // The short name "locked" is what the note names as the protected item.
    const CleanFailure denied{Path("/home/u/Library/Caches/locked"), QStringLiteral("locked"),
                              QStringLiteral("Permission denied"), true};
    // Begins with a space because it is appended straight after the protected-location sentence,
    // and only when access is not granted.
    const QString fullDiskAccess = QStringLiteral(
        " Quillmere can only remove what your user may change: fixing that folder's permissions lets it "
        "remove items like this for you next time.");
    struct Row
    {
        qint64 n;
        bool withDenied;
        bool granted;
        QString text;
    };
    // Worked cases: n = 1 gives "1 item" and n = 2 or 3 gives "items". Without a denied item, the
    // first-failure line follows after a newline, whatever granted says. With one, the item is
    // named instead, and the advice is added only when granted is false.
    const Row rows[] = {
        {1, false, true, QStringLiteral("1 item couldn't be moved to the Trash.\nfirst: Gone")},
        {2, false, false, QStringLiteral("2 items couldn't be moved to the Trash.\nfirst: Gone")},
        {3, false, true, QStringLiteral("3 items couldn't be moved to the Trash.\nfirst: Gone")},
        {2, true, true,
         QStringLiteral("2 items couldn't be moved to the Trash automatically: locked. It lives in a "
                        "protected location.")},
        {1, true, false,
         QStringLiteral("1 item couldn't be moved to the Trash automatically: locked. It lives in a "
                        "protected location.") +
             fullDiskAccess},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        // Counts the calls to the access callback so the last check can require zero or one.
        int asked = 0;
        const CleanFailureNote note =
            CleanFailureNote::word(row.n, QStringLiteral("first: Gone"),
                                   row.withDenied ? std::optional<CleanFailure>(denied) : std::nullopt, [&] {
                                       ++asked;
                                       return row.granted;
                                   });
        EXPECT_EQ(note.text, row.text);
        // Only the last row, with a denied item and access refused, needs full disk access.
        EXPECT_EQ(note.needsFullDiskAccess, row.withDenied && !row.granted);
        EXPECT_EQ(asked, row.withDenied ? 1 : 0) << "access is asked only about a protected item";
    }
}

// A language joins a failure note's two sentences its own way: the fixture catalogue puts the second
// first, after a dash, and every note that joins two sentences follows it rather than putting a space
// between two translations.
TEST(CleanFailureNoteTest, EveryNoteJoinsItsTwoSentencesByTheirOwnMessage)
{
    // Held for the whole test so each note below is worded through the reordered catalogue.
    const test::InstalledCatalogue reordered(QStringLiteral(QM_REORDERED_CATALOGUE));
    ASSERT_TRUE(reordered.loaded()) << QM_REORDERED_CATALOGUE;
    const QString advice = QStringLiteral("Quillmere can only remove what your user may change: fixing that "
                                          "folder's permissions lets it remove items like this for you next "
                                          "time.");
    const CleanFailure denied{Path("/home/u/.var/app/org.example.Tool"), QStringLiteral("org.example.Tool"),
                              QStringLiteral("Permission denied"), true};
    CleanReport report;
    report.failures.push_back(QStringLiteral("org.example.Tool: Permission denied"));
    report.failureDetails.push_back(denied);
    // The 2, together with the single NotRestored entry, yields "1 of 2 files" in the expected
    // undo note.
    UndoResult stillThere{0, 0, 2};
    stillThere.notRestored.push_back(
        NotRestored{TrashedItem{}, NotRestored::State::inTrash, Error::posix(EROFS)});

    struct Row
    {
        const char* what;
        QString note;
        QString expected;
    };
    // In each expected text the catalogue puts the second sentence first, then a dash, then the
    // first. The undo note joins its three parts with dashes too.
    const Row rows[] = {
        {"a clean's protected item", CleanFailureNote::word(1, QString(), denied, [] { return false; }).text,
         advice + QStringLiteral(" \u2014 1 item couldn't be moved to the Trash automatically: "
                                 "org.example.Tool. It lives in a protected location.")},
        {"an uninstall's protected leftover",
         UninstallFailureNote::leftovers(UninstallFailureNote::removedButLead(QStringLiteral("Tool")), report,
                                         [] { return false; })
             .text,
         advice + QStringLiteral(" \u2014 \u201cTool\u201d was removed, but 1 item couldn\u2019t be trashed "
                                 "automatically: org.example.Tool. It lives in a protected location (the "
                                 "app\u2019s Flatpak data folder). Show it in your file manager and move it "
                                 "to the Trash there to finish removing it.")},
        {"an undo that left a file in the Trash",
         FileToolCleaning::stillInTrashNote(stillThere, FileToolCleaning::Noun::file).value_or(QString()),
         QStringLiteral(
             "It is still in the Trash. \u2014 1 of 2 files couldn't be put back \u2014 the volume "
             "is read-only.")},
    };
    // A builder that returns no undo note gives an empty string here, so it fails the comparison.
    for (const Row& row : rows)
        EXPECT_EQ(row.note, row.expected) << row.what;
}

} // namespace
} // namespace qm
