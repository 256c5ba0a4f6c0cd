#!/usr/bin/env python3
"""The pool check names every bare start, however the pool is reached (Qt's global pool, a pool in a
variable of any name, a member pool of the helper, an `auto` bound to a pool), and passes over starts
through startJob and over `start` of things that are no pool. Usage: pool_jobs_check_test.py."""

import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("pool_jobs_check.py")

BARE = {
    "global.cpp": "void f() { QThreadPool::globalInstance()->start([] {}); }\n",
    "variable.cpp": "void f() {\n    QThreadPool* p = qm::jobPool();\n    p->start(job);\n}\n",
    "service.h": "class Service {\n    QThreadPool m_workers;\n};\n",
    "service.cpp": "void Service::f() {\n    m_workers.start([this] { run(); });\n}\n",
    "bound.cpp": "void f() {\n    auto* q = QThreadPool::globalInstance();\n    q->tryStart(job);\n}\n",
    "job.cpp": "void f() { qm::jobPool()->start(job, 1); }\n",
}
HANDED_OVER = {
    "service.h": "class Service {\n    QThreadPool m_workers;\n    QTimer m_timer;\n};\n",
    "service.cpp": "void Service::f() {\n    startJob(&m_workers, [this] { run(); });\n"
                   "    startJob(jobPool(), job);\n    m_timer.start(10);\n    QProcess p;\n}\n",
}


def run(files):
    with tempfile.TemporaryDirectory(prefix="qm-pool-check-") as folder:
        for name, text in files.items():
            pathlib.Path(folder, name).write_text(text, encoding="utf-8")
        done = subprocess.run([sys.executable, str(CHECK), folder], capture_output=True, text=True,
                              check=False)
        return done.returncode, done.stdout


def main():
    failures = []
    code, out = run(BARE)
    named = {line.split(":")[0] for line in out.splitlines() if "outside startJob" in line
             and not line.startswith("FAIL")}
    expected = set(BARE) - {"service.h"}
    if code != 1 or named != expected:
        failures.append(f"bare starts: status {code}, named {sorted(named)}, expected {sorted(expected)}\n{out}")
    code, out = run(HANDED_OVER)
    if code != 0:
        failures.append(f"starts through startJob: status {code}\n{out}")
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("the pool check names every bare start and only those")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
