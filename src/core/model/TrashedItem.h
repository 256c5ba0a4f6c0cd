#pragma once

#include "platform/FileSystem.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace qm {

// One item that was moved to the Trash, with what an undo needs to move exactly it back.
struct TrashedItem
{
    QUuid id = QUuid::createUuid();
    Path original; // where the item was, as the scan named it (links in the folders above kept)
    Path inTrash;  // where it lies in the Trash now
    qint64 bytes = 0;
    std::optional<QString> fileID; // "<device>:<inode>" of `inTrash` right after the move
    // The birth marks of `inTrash` right after the move, which tell it from a later file given the same
    // inode once the Trash was emptied; empty (nothing compared) where the file system gives neither.
    FileBirth birth;
    // Where the clean placed the item: the path the Trash's info file was written from, the folders
    // above with their links resolved as the guard found them then. Nothing in an item made without a
    // guard's placement, where `original` stands for it.
    std::optional<Path> placed = {};

    bool operator==(const TrashedItem&) const = default;
};

} // namespace qm
