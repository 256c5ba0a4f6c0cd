"""What the walk judges on disk: the generated home, entry by entry (path, type, size, digest), and its
Trash (the freedesktop.org home trash: `files/` and `info/*.trashinfo`). A clean must move every named
item and every other entry that left the home into the Trash, each under an info file naming its place
(or a folder's around it), and change nothing else; an Undo must put the home and the Trash back as they
were before the clean."""
import hashlib
import os
import stat
import urllib.parse

# The program's own settings file, which QSettings writes back whenever its timer fires: never an item a
# clean may move, and the one thing of its own the program writes in the home.
OWN = (".config/Vellora",)
TRASH = ".local/share/Trash"
SHOWN = 8  # paths named in one failure


def entry(path):
    """(type, size, digest or link target) of one entry; a folder's size is left out (it follows its
    entries)."""
    info = os.lstat(path)
    if stat.S_ISDIR(info.st_mode):
        return ("folder", None, None)
    if stat.S_ISLNK(info.st_mode):
        return ("link", None, os.readlink(path))
    if stat.S_ISREG(info.st_mode):
        digest = hashlib.sha256()
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
        return ("file", info.st_size, digest.hexdigest())
    return ("special", None, stat.S_IFMT(info.st_mode))


def tree(root, skip=()):
    """Every entry below `root` by its path relative to it, links not followed."""
    found = {}
    for top, folders, files in os.walk(root):
        relative_top = os.path.relpath(top, root)
        kept = []
        for name in folders:
            relative = os.path.normpath(os.path.join(relative_top, name))
            if any(relative == s or relative.startswith(s + "/") for s in skip):
                continue
            if os.path.islink(os.path.join(top, name)):
                files.append(name)  # a link to a folder is an entry, never walked into
                continue
            kept.append(name)
            found[relative] = entry(os.path.join(top, name))
        folders[:] = kept
        for name in files:
            relative = os.path.normpath(os.path.join(relative_top, name))
            if any(relative == s or relative.startswith(s + "/") for s in skip):
                continue
            try:
                found[relative] = entry(os.path.join(top, name))
            except FileNotFoundError:
                pass  # gone while walked: a file of the session's own
    return found


def shown(paths):
    paths = sorted(paths)
    more = len(paths) - SHOWN
    return ", ".join(paths[:SHOWN]) + (" and %d more" % more if more > 0 else "")


def sentences(findings):
    """One sentence per (what, paths) finding that names any path."""
    return ["%s: %s" % (what, shown(paths)) for what, paths in findings if paths]


class Disk:
    def __init__(self, home):
        self.home = home
        self.trash = os.path.join(home, TRASH)

    def home_entries(self):
        return tree(self.home, OWN + (TRASH,))

    def trash_entries(self):
        """What the Trash holds; its own two folders, made at its first use, are not judged."""
        entries = tree(self.trash) if os.path.isdir(self.trash) else {}
        return {p: e for p, e in entries.items() if p not in ("files", "info")}

    def trashed(self, trash_entries):
        """The Trash's records: each info file's name in files/ and the place (relative to the home) its
        Path names; a place outside the home keeps its absolute path."""
        records = {}
        for relative in trash_entries:
            if not (relative.startswith("info/") and relative.endswith(".trashinfo")):
                continue
            with open(os.path.join(self.trash, relative), "rb") as f:
                lines = f.read().decode(errors="replace").splitlines()
            place = next((line[5:] for line in lines if line.startswith("Path=")), None)
            if place is None:
                continue
            absolute = os.fsdecode(urllib.parse.unquote_to_bytes(place))
            name = os.path.basename(relative)[:-len(".trashinfo")]
            inside = os.path.relpath(absolute, self.home)
            records[name] = absolute if inside.startswith("..") else inside
        return records

    def before(self):
        """What a clean is judged against."""
        return self.home_entries(), self.trash_entries()

    def judge_clean(self, named, before, kept=()):
        """Problems of a clean (each a sentence), the entries gone from the home and the Trash's new records.
        `named` must have gone to the Trash, `kept` must be in place as they were."""
        home_before, trash_before = before
        home_after = self.home_entries()
        trash_after = self.trash_entries()
        old = self.trashed(trash_before)
        records = {name: place for name, place in self.trashed(trash_after).items() if name not in old}

        def in_trash(place):
            """The Trash's entry `place` lies at now, under an info file naming it or a folder around it."""
            for name, recorded in records.items():
                if place == recorded or place.startswith(recorded + "/"):
                    return os.path.normpath(os.path.join("files", name, os.path.relpath(place, recorded)))
            return None

        gone = sorted(set(home_before) - set(home_after))
        still = [item for item in named if item in home_after]
        problems = sentences([
            ("still in place after the clean", still),
            ("gone from the home but not in the Trash under their place",
             [item for item in named if item not in home_after and in_trash(item) is None]),
            ("not in place as they were, though the program left them",
             [item for item in kept if home_after.get(item) != home_before.get(item)]),
            ("gone from the home and not in the Trash",
             [p for p in gone if p not in named and in_trash(p) is None]),
            ("in the Trash but not as they were",
             [p for p in gone if in_trash(p) and trash_after.get(in_trash(p)) != home_before[p]]),
            ("new in the home", [p for p in home_after if p not in home_before]),
            ("changed in the home", [p for p in home_after if p in home_before and home_after[p] != home_before[p]]),
            # Said apart from the named items only: a move the program believes it made.
            ("recorded in the Trash yet still in their place",
             [] if still else [place for place in records.values() if place in home_after]),
        ])
        return problems, gone, records

    def judge_undo(self, before, gone):
        """Problems of an Undo (the home and the Trash must be as they were before the clean) and how
        many of the entries `gone` in the clean are back as they were."""
        home_before, trash_before = before
        home_after = self.home_entries()
        trash_after = self.trash_entries()
        problems = sentences([
            ("not back in their place after the Undo", [p for p in home_before if p not in home_after]),
            ("back but not as they were",
             [p for p in home_before if p in home_after and home_after[p] != home_before[p]]),
            ("new in the home after the Undo", [p for p in home_after if p not in home_before]),
            ("the Trash is not as before the clean",
             {p for p in trash_after if trash_after[p] != trash_before.get(p)} |
             {p for p in trash_before if p not in trash_after}),
        ])
        back = [p for p in gone if home_after.get(p) == home_before[p]]
        return problems, len(back)
