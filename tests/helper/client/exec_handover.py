#!/usr/bin/env python3
"""Calls the helper on a bus connection whose process then runs another program.

Connects to the bus at SOCKET and says Hello, then forks: the parent execs PROGRAM (with ARGUMENT...),
so the process the bus names as the connection's owner runs PROGRAM from then on, while the child,
which shares the connection, waits until that is so and writes one call to the helper on it. The child
prints "return" or "error NAME" for the answer. With --no-exec the parent only waits, running this
script: the control.

Usage: exec_handover.py [--no-exec] SOCKET MEMBER SIGNATURE [ARG...] -- PROGRAM [ARGUMENT...]
  MEMBER "version" (no arguments), "performAction" s ACTION, "removeSystemThreat" sas LABEL PATH...
"""
import os
import socket
import struct
import sys
import time


def pad(data, align):
    return data + b"\0" * (-len(data) % align)


def string(data, value, code="s"):
    raw = value.encode()
    if code == "g":
        return data + bytes([len(raw)]) + raw + b"\0"
    data = pad(data, 4)
    return data + struct.pack("<I", len(raw)) + raw + b"\0"


def message(serial, destination, path, interface, member, signature, args):
    body = b""
    if signature == "s":
        body = string(body, args[0])
    elif signature == "sas":
        body = pad(string(body, args[0]), 4)
        length_at = len(body)
        body += b"\0\0\0\0"
        start = len(body)
        for item in args[1:]:
            body = string(body, item)
        body = body[:length_at] + struct.pack("<I", len(body) - start) + body[start:]
    fields = b""
    entries = [(1, "o", path), (6, "s", destination), (3, "s", member)]
    if interface:
        entries.append((2, "s", interface))
    if signature:
        entries.append((8, "g", signature))
    for code, kind, value in entries:
        fields = pad(fields, 8)
        fields += bytes([code]) + bytes([1]) + kind.encode() + b"\0"
        fields = string(fields, value, kind)
    header = b"l" + bytes([1, 0, 1]) + struct.pack("<III", len(body), serial, len(fields))
    return pad(header + fields, 8) + body


def read_exactly(sock, count):
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            raise EOFError("the bus closed the connection")
        data += chunk
    return data


def read_message(sock):
    """The type, reply serial, error name and body of the next message."""
    fixed = read_exactly(sock, 16)
    body_length, _, fields_length = struct.unpack("<III", fixed[4:16])
    fields = read_exactly(sock, fields_length + (-(16 + fields_length) % 8))[:fields_length]
    body = read_exactly(sock, body_length)
    reply_serial, error = None, None
    at = 0
    while at < len(fields):
        at += -at % 8
        code = fields[at]
        signature_length = fields[at + 1]
        kind = fields[at + 2:at + 2 + signature_length].decode()
        at += 3 + signature_length
        if kind == "u":
            at += -at % 4
            value = struct.unpack("<I", fields[at:at + 4])[0]
            at += 4
        elif kind in ("s", "o"):
            at += -at % 4
            length = struct.unpack("<I", fields[at:at + 4])[0]
            value = fields[at + 4:at + 4 + length].decode()
            at += 5 + length
        elif kind == "g":
            length = fields[at]
            value = fields[at + 1:at + 1 + length].decode()
            at += 2 + length
        else:
            raise ValueError("unexpected header field type " + kind)
        if code == 5:
            reply_serial = value
        elif code == 4:
            error = value
    return fixed[1], reply_serial, error, body


def answer_to(sock, serial):
    while True:
        kind, reply_serial, error, body = read_message(sock)
        if reply_serial == serial and kind in (2, 3):
            return kind, error, body


def main():
    arguments = sys.argv[1:]
    execs = True
    if arguments and arguments[0] == "--no-exec":
        execs = False
        arguments = arguments[1:]
    split = arguments.index("--")
    call, program = arguments[:split], arguments[split + 1:]
    socket_path, member, signature, call_args = call[0], call[1], call[2], call[3:]
    if signature == "-":
        signature = ""

    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    # Never waits for good: a helper that does not answer ends the test's run with an error here.
    sock.settimeout(240)
    sock.connect(socket_path)
    sock.sendall(b"\0AUTH EXTERNAL " + str(os.getuid()).encode().hex().encode() + b"\r\n")
    if not sock.recv(4096).startswith(b"OK "):
        print("error authentication")
        return 1
    sock.sendall(b"BEGIN\r\n")
    sock.sendall(message(1, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello", "", []))
    kind, _, _ = answer_to(sock, 1)
    if kind != 2:
        print("error hello")
        return 1

    parent = os.getpid()
    if os.fork() != 0:
        if execs:
            os.execv(program[0], program)
        time.sleep(60)
        return 0

    target = os.path.realpath(program[0])
    for _ in range(6000):
        try:
            if not execs or os.readlink("/proc/%d/exe" % parent) == target:
                break
        except OSError:
            pass
        time.sleep(0.01)
    sock.sendall(message(2, "com.vellora.helper", "/com/vellora/helper", "com.vellora.helper", member, signature,
                         call_args))
    kind, error, _ = answer_to(sock, 2)
    print("return" if kind == 2 else "error " + str(error), flush=True)
    os.kill(parent, 9)
    return 0


if __name__ == "__main__":
    sys.exit(main())
