#!/usr/bin/env python3
"""Every job the program and its helper hand to a thread pool goes through startJob
(src/platform/ThreadHandOver.h), which shows the hand-over to ThreadSanitizer: a bare QThreadPool::start
crosses the pool's queue, whose lock the sanitizer cannot see in the distribution's Qt, so the job's
captured values read as raced.

Names each `start(`/`tryStart(` called outside that header on Qt's global pool, on the job pool, on an
object named as a pool, or on any name the sources declare as a QThreadPool (a variable, member or
parameter by value, pointer or reference, a function answering one, an `auto` bound to one).
Usage: pool_jobs_check.py SOURCE_FOLDER; exits 1 when it names any."""

import pathlib
import re
import sys

from source_texts import line_of, source_texts

ALLOWED = pathlib.PurePosixPath("platform/ThreadHandOver.h")
# `QThreadPool NAME`, `QThreadPool* NAME`, `const QThreadPool& NAME`, `QThreadPool* NAME()`.
DECLARED = re.compile(r"\bQThreadPool\s*(?:const\s*)?[*&]*\s*(?:const\s+)?(\w+)\s*[;=({,)\[]")
POOL = r"(?:QThreadPool\s*::\s*globalInstance\s*\(\s*\)|jobPool\s*\(\s*\)|\b\w*[pP]ool\b)"


def pool_names(texts):
    """Every name the sources declare as a pool, and every `auto` name bound to a pool."""
    names = set()
    for _, text in texts:
        names.update(DECLARED.findall(text))
    while True:
        known = POOL if not names else rf"(?:{POOL}|\b(?:{'|'.join(sorted(names))})\b(?:\s*\(\s*\))?)"
        bound = re.compile(rf"\bauto\s*[*&]*\s*(?:const\s+)?(\w+)\s*=\s*&?\s*(?:\w+\s*::\s*)*{known}")
        more = set()
        for _, text in texts:
            more.update(bound.findall(text))
        if more <= names:
            return names
        names |= more


def main():
    texts = list(source_texts(sys.argv[1], ALLOWED))
    names = pool_names(texts)
    known = POOL if not names else rf"(?:{POOL}|\b(?:{'|'.join(sorted(names))})\b(?:\s*\(\s*\))?)"
    call = re.compile(rf"(?:\b\w+\s*::\s*)*{known}\s*(?:->|\.)\s*(?:try)?[sS]tart\s*\(")
    named = []
    for relative, text in texts:
        for match in call.finditer(text):
            line = line_of(text, match.start())
            named.append(f"{relative}:{line}: {match.group(0)}…) starts a pool job outside startJob")
    for entry in named:
        print(entry)
    if named:
        print(f"FAIL: {len(named)} pool job(s) started outside startJob")
        return 1
    print("every pool job starts through startJob")
    return 0


if __name__ == "__main__":
    sys.exit(main())
