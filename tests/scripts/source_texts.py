"""What the source checks read: every C++ source and header below a folder, its comments blanked."""

import pathlib
import re


def without_comments(text):
    """`text` with each comment's characters turned into spaces, so line numbers and offsets keep."""

    def blank(match):
        return re.sub(r"[^\n]", " ", match.group(0))

    return re.sub(r"//[^\n]*|/\*.*?\*/", blank, text, flags=re.S)


def source_texts(root, allowed):
    """(path relative to `root`, text without comments) of every .cpp and .h below `root`, in name
    order, but for the relative path `allowed`."""
    root = pathlib.Path(root)
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        relative = pathlib.PurePosixPath(path.relative_to(root).as_posix())
        if relative == allowed:
            continue
        yield relative, without_comments(path.read_text(encoding="utf-8", errors="replace"))


def line_of(text, offset):
    """The 1-based line number of `offset` in `text`."""
    return text.count("\n", 0, offset) + 1
