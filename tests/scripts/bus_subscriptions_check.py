#!/usr/bin/env python3
"""Every subscription of the program to a bus signal goes through subscribeToSignal
(src/core/bus/SignalSubscription.cpp), which takes the signal's signature and looks at the result.

Names each call outside that file that subscribes or unsubscribes on a bus itself: `QDBusConnection::connect`,
or `.connect(`/`->connect(` with arguments (QObject's connections in this code base are written
`connect(`/`QObject::connect(`), and a `disconnect` of the bus's form (five arguments or more).
Usage: bus_subscriptions_check.py SOURCE_FOLDER; exits 1 when it names any."""

import pathlib
import re
import sys

from source_texts import line_of, source_texts

ALLOWED = pathlib.PurePosixPath("core/bus/SignalSubscription.cpp")
CALL = re.compile(r"(QDBusConnection\s*::\s*connect|(?:\.|->)\s*(?:dis)?connect)\s*\(")


def arguments(text, start):
    """The top-level arguments of the call whose opening parenthesis is at `start` - 1."""
    depth, current, found, i = 1, [], [], start
    quote = None
    while i < len(text) and depth > 0:
        c = text[i]
        if quote:
            if c == "\\":
                current.append(text[i : i + 2])
                i += 2
                continue
            if c == quote:
                quote = None
        elif c in "\"'":
            quote = c
        elif c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                break
        elif c == "," and depth == 1:
            found.append("".join(current).strip())
            current = []
            i += 1
            continue
        current.append(c)
        i += 1
    last = "".join(current).strip()
    if last or found:
        found.append(last)
    return found


def main():
    named = []
    for relative, text in source_texts(sys.argv[1], ALLOWED):
        for match in CALL.finditer(text):
            call = match.group(1)
            args = arguments(text, match.end())
            if call.endswith("disconnect"):
                bus_form = len(args) >= 5
            else:
                bus_form = call.startswith("QDBusConnection") or len(args) > 0
            if bus_form:
                line = line_of(text, match.start())
                name = re.sub(r"\s+", "", call)
                named.append(f"{relative}:{line}: {name}(…) subscribes on a bus outside "
                             "subscribeToSignal/unsubscribeFromSignal")
    for entry in named:
        print(entry)
    if named:
        print(f"FAIL: {len(named)} bus signal subscription(s) outside core/bus/SignalSubscription.cpp")
        return 1
    print("every bus signal subscription goes through subscribeToSignal")
    return 0


if __name__ == "__main__":
    sys.exit(main())
