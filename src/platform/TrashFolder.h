#pragma once

#include "platform/FileSystem.h"

namespace qm {

// One per-user trash folder, held open once it has passed the one test that moving into a trash,
// counting it and emptying it all apply: it is reached from the folder above it (the data home, a
// volume's top folder, or a volume's shared `.Trash`) without following a link, it is a folder, it
// belongs to this user, and neither its group nor others may write in it; a volume's shared
// `.Trash/$uid` also needs `.Trash` to be a real folder with the sticky bit (the freedesktop Trash
// rules). Whoever holds one works through its descriptor, so the trash swapped for a link afterwards
// cannot redirect a move, a listing or a removal. It lists, moves and deletes nothing itself.
//
// Opening fails with ENOENT when the trash (or the folder it lies in) is not there and was not to be
// made, with ENOTDIR when what is there fails the test, and otherwise with the system's error
// (EACCES, EROFS, ...). Move-only.
class TrashFolder
{
public:
    // The home trash, `Trash::homeTrashDirectory()`, as it is: the data home is opened as the environment
    // names it (a link there is the user's choice), the trash inside it without following a link.
    // Nothing is made.
    static Result<TrashFolder> home();
    // The trash folder `name` (a plain name) of the folder open as `parent`, whose path is `parentPath`:
    // the data home's "Trash" or a volume top's `volumeTrashName()`. With `create`, made (0700) when
    // missing.
    static Result<TrashFolder> open(int parent, const Path& parentPath, const Path& name, bool create);
    // The shared trash `.Trash/$uid` of the volume whose top folder is open as `top` (path `topPath`),
    // inside a real `.Trash` with the sticky bit only (without it, this user's folder there fails the
    // test). Never made.
    static Result<TrashFolder> shared(int top, const Path& topPath);
    // This user's own trash at the top of a volume: ".Trash-$uid".
    static Path volumeTrashName();

    // The trash folder's path, as it was opened; it names the folder only while `stillAtItsName()`.
    const Path& path() const { return m_path; }
    // The trash folder's identity, as it was opened.
    const FileId& id() const { return m_id; }
    // The trash folder, open with O_PATH: open, create and rename relative to it.
    int descriptor() const { return m_folder.get(); }

    // The folder `name` (a plain name: "files" or "info") of the trash, opened with O_PATH from it
    // without following a link (ENOTDIR for a link or anything but a folder). With `create`, made (0700)
    // first when missing.
    Result<UniqueFd> openInside(const Path& name, bool create) const;
    // True while the trash's name in the folder above still leads to this very folder without a link;
    // false once it was renamed, removed, replaced or swapped for a link.
    bool stillAtItsName() const;

private:
    TrashFolder(UniqueFd parent, UniqueFd folder, Path path, FileId id);

    UniqueFd m_parent;
    UniqueFd m_folder;
    Path m_path;
    FileId m_id;
};

} // namespace qm
