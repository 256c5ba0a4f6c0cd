#include "app/models/FileToolCleaning.h"

#include "app/models/CleanFailureNote.h"
#include "core/cleaning/FileErrors.h"
#include "core/model/Formatting.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <utility>

namespace qm {
namespace {

// Why an item could not be put back, as a user can act on it: in the order the note words them.
// An item still in the Trash with EEXIST is one whose place the same undo filled (a place the user filled
// again is no failure), and one with ECANCELED one the safety rules kept: a folder on its way changed.
enum class Reason { noSpace, readOnly, permission, keptForSafety, placeFilledByUndo, other };
constexpr std::size_t kReasons = 6;

Reason reasonOf(const Error& error)
{
    if (error.isPosix(ENOSPC) || error.isPosix(EDQUOT))
        return Reason::noSpace;
    if (error.isPosix(EROFS))
        return Reason::readOnly;
    if (FileErrors::isPermissionDenied(error))
        return Reason::permission;
    if (error.isPosix(ECANCELED))
        return Reason::keptForSafety;
    if (error.isPosix(EEXIST))
        return Reason::placeFilledByUndo;
    return Reason::other;
}

QString counted(const char* sentence, qint64 n)
{
    return QCoreApplication::translate("FileToolCleaning", sentence, nullptr,
                                       int(std::min<qint64>(n, std::numeric_limits<int>::max())));
}

// By noun, then by reason; %1 is how many, %n the total the noun agrees with.
constexpr const char* kCouldNotPutBack[2][kReasons] = {
    {
        //: %1 is how many of the %n files were not put back.
        QT_TRANSLATE_N_NOOP("FileToolCleaning",
                            "%1 of %n file(s) couldn't be put back \u2014 the disk is full."),
        //: %1 is how many of the %n files were not put back.
        QT_TRANSLATE_N_NOOP("FileToolCleaning",
                            "%1 of %n file(s) couldn't be put back \u2014 the volume is read-only."),
        //: %1 is how many of the %n files were not put back.
        QT_TRANSLATE_N_NOOP(
            "FileToolCleaning",
            "%1 of %n file(s) couldn't be put back \u2014 permission to write there was denied."),
        //: %1 is how many of the %n files were not put back.
        QT_TRANSLATE_N_NOOP("FileToolCleaning",
                            "%1 of %n file(s) couldn't be put back \u2014 a folder on the way has changed."),
        //: %1 is how many of the %n files were not put back.
        QT_TRANSLATE_N_NOOP(
            "FileToolCleaning",
            "%1 of %n file(s) couldn't be put back \u2014 a file this undo put back is in the way."),
        //: %1 is how many of the %n files were not put back.
        QT_TRANSLATE_N_NOOP("FileToolCleaning",
                            "%1 of %n file(s) couldn't be put back \u2014 the move failed."),
    },
    {
        //: %1 is how many of the %n items were not put back.
        QT_TRANSLATE_N_NOOP("FileToolCleaning",
                            "%1 of %n item(s) couldn't be put back \u2014 the disk is full."),
        //: %1 is how many of the %n items were not put back.
        QT_TRANSLATE_N_NOOP("FileToolCleaning",
                            "%1 of %n item(s) couldn't be put back \u2014 the volume is read-only."),
        //: %1 is how many of the %n items were not put back.
        QT_TRANSLATE_N_NOOP(
            "FileToolCleaning",
            "%1 of %n item(s) couldn't be put back \u2014 permission to write there was denied."),
        //: %1 is how many of the %n items were not put back.
        QT_TRANSLATE_N_NOOP("FileToolCleaning",
                            "%1 of %n item(s) couldn't be put back \u2014 a folder on the way has changed."),
        //: %1 is how many of the %n items were not put back.
        QT_TRANSLATE_N_NOOP(
            "FileToolCleaning",
            "%1 of %n item(s) couldn't be put back \u2014 an item this undo put back is in the way."),
        //: %1 is how many of the %n items were not put back.
        QT_TRANSLATE_N_NOOP("FileToolCleaning",
                            "%1 of %n item(s) couldn't be put back \u2014 the move failed."),
    },
};

// By noun; %n is how many, %1 the first failure's text.
constexpr const char* kCouldNotMove[2] = {
    //: %1 is why the first of them could not be moved.
    QT_TRANSLATE_N_NOOP("FileToolCleaning", "%n file(s) couldn't be moved to the Trash.\n%1"),
    //: %1 is why the first of them could not be moved.
    QT_TRANSLATE_N_NOOP("FileToolCleaning", "%n item(s) couldn't be moved to the Trash:\n%1"),
};

// By noun; %1 is how many are gone, %n the total the noun agrees with.
constexpr const char* kCouldNotRestore[2] = {
    //: %1 of the %n files moved to the Trash are no longer there.
    QT_TRANSLATE_N_NOOP("FileToolCleaning", "%1 of %n file(s) couldn't be restored from the Trash \u2014 it "
                                            "may have been permanently deleted."),
    //: %1 of the %n items moved to the Trash are no longer there.
    QT_TRANSLATE_N_NOOP("FileToolCleaning", "%1 of %n item(s) couldn't be restored from the Trash \u2014 it "
                                            "may have been permanently deleted."),
};

// %n is how many the sentence before spoke of; English says "It is" for one.
constexpr const char* kStillThere = QT_TRANSLATE_N_NOOP("FileToolCleaning", "They are still in the Trash.");

} // namespace

std::vector<ScanItem> FileToolCleaning::itemsFrom(const std::vector<FileEntry>& files)
{
    std::vector<ScanItem> items;
    items.reserve(files.size());
    for (const FileEntry& file : files) {
        ScanItem item;
        item.url = file.url;
        item.name = QString::fromStdString(file.name.native());
        item.bytes = file.bytes;
        item.modified = file.modified;
        item.isSelected = true;
        items.push_back(std::move(item));
    }
    return items;
}

std::optional<QString> FileToolCleaning::moveFailureNote(const CleanReport& report, Noun noun)
{
    if (report.failures.empty())
        return std::nullopt;
    return counted(kCouldNotMove[std::size_t(noun)], qint64(report.failures.size()))
        .arg(report.failures.front());
}

std::optional<QString> FileToolCleaning::restoreShortfallNote(const UndoResult& result, Noun noun)
{
    QStringList lines;
    if (result.restored + result.skippedRecreated + result.stillInTrash() != result.total) {
        // The noun agrees with the total: "1 of 3 files".
        lines << counted(kCouldNotRestore[std::size_t(noun)], result.total)
                     .arg(Formatting::count(result.gone()));
    }
    if (const std::optional<QString> still = stillInTrashNote(result, noun))
        lines << *still;
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> FileToolCleaning::stillInTrashNote(const UndoResult& result, Noun noun)
{
    std::array<qint64, kReasons> counts{};
    for (const NotRestored& item : result.notRestored) {
        if (item.state == NotRestored::State::inTrash)
            ++counts[std::size_t(reasonOf(item.error))];
    }
    QStringList lines;
    for (std::size_t reason = 0; reason < kReasons; ++reason) {
        if (counts[reason] == 0)
            continue;
        const char* sentence = kCouldNotPutBack[std::size_t(noun)][reason];
        lines << CleanFailureNote::twoSentences(
            counted(sentence, result.total).arg(Formatting::count(counts[reason])),
            counted(kStillThere, counts[reason]));
    }
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(QLatin1Char('\n'));
}

std::optional<QString> FileToolCleaning::cleanNote(const CleanReport& report)
{
    return moveFailureNote(report, Noun::file);
}

std::optional<QString> FileToolCleaning::undoNote(const UndoResult& result)
{
    return restoreShortfallNote(result, Noun::file);
}

} // namespace qm
