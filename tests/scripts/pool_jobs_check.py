#!/usr/bin/env python3
"""Every job the program hands to its job pool goes through startJob (src/core/jobs/ThreadHandOver.h),
which shows the hand-over to ThreadSanitizer: a bare QThreadPool::start crosses the pool's queue, whose
lock the sanitizer cannot see in the distribution's Qt, so the job's captured values read as raced.

Names each `start(`/`tryStart(` called on the job pool or on an object named as a pool outside that
header. Usage: pool_jobs_check.py SOURCE_FOLDER; exits 1 when it names any."""

import pathlib
import re
import sys

from source_texts import line_of, source_texts

ALLOWED = pathlib.PurePosixPath("core/jobs/ThreadHandOver.h")
CALL = re.compile(r"(jobPool\s*\(\s*\)|\b\w*[pP]ool\b)\s*(?:->|\.)\s*(?:try)?[sS]tart\s*\(")


def main():
    named = []
    for relative, text in source_texts(sys.argv[1], ALLOWED):
        for match in CALL.finditer(text):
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
