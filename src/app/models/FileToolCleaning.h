#pragma once

#include "core/files/FileEntry.h"
#include "core/model/CleanReport.h"
#include "core/model/ScanItem.h"
#include "core/model/UndoResult.h"
#include "platform/Trash.h"

#include <QString>

#include <optional>
#include <vector>

namespace qm {

// What the Duplicates and Large & Old tools word alike around the Trash: the items a clean takes from
// the selected files and the failure notes, whose sentences the space lens and the uninstaller word
// with their own noun; an undo that fell short is worded here for every module that undoes (the clean
// and the undo themselves run through `TrashSession`). Holds no state; every function is safe to call
// on the GUI thread.
class FileToolCleaning
{
public:
    // What an undo's sentences count: the file tools' files, or any other module's items.
    enum class Noun { file, item };

    // One selected item per file, in order: a fresh id, the file's path, its name (lossy display
    // text), bytes, modification time, selected.
    static std::vector<ScanItem> itemsFrom(const std::vector<FileEntry>& files);

    // "2 files couldn't be moved to the Trash.\n<first failure>" for files, "2 items couldn't be moved
    // to the Trash:\n<first failure>" for items (the space lens); nothing when no failure.
    static std::optional<QString> moveFailureNote(const CleanReport& report, Noun noun);
    // The sentences of an undo that fell short, one a line; nothing when every item came back or was
    // skipped. Unless the other counts add up to the total, first for the items no longer in the Trash
    // (`UndoResult::gone`): "1 of 3 files couldn't be restored from the Trash — it may have been
    // permanently deleted." (the noun agrees with the total); then `stillInTrashNote`.
    static std::optional<QString> restoreShortfallNote(const UndoResult& result, Noun noun);
    // For the items still in the Trash after a failed move back, one line per reason (no space, a
    // read-only volume, no permission, kept by the safety rules, a place filled by the same undo, any
    // other), in that order: "20 of 300 files couldn't be put
    // back — the disk is full. They are still in the Trash." (the noun agrees with the total, the
    // pronoun with the count); nothing when no item is still there.
    static std::optional<QString> stillInTrashNote(const UndoResult& result, Noun noun);

    // "2 files couldn't be moved to the Trash.\n<first failure>"; nothing when no failure.
    static std::optional<QString> cleanNote(const CleanReport& report);
    // `restoreShortfallNote` of files: "2 of 3 files couldn't be restored from the Trash — it may have
    // been permanently deleted."; nothing when every item came back or was skipped.
    static std::optional<QString> undoNote(const UndoResult& result);
};

} // namespace qm
