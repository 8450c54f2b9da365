#!/usr/bin/env python3
"""Prints, for each failed test of a CTest tree's last run, where it failed.

    failure-recap.py <build dir> [--lines N]

A failed test's output runs to thousands of lines of the clients' logs, and
whoever reads only the end of a long run (a CI page) sees none of its
assertions. This reads the tree's Testing/Temporary/LastTest.log and prints
a few lines per failure: each GoogleTest failure point with the lines that
say what was expected, sanitizer reports, and time-outs. At most N lines in
all (default 40), the first failures first.
"""
import argparse
import pathlib
import re
import sys

# What marks the start of a failure inside a test's output, and at most how
# many lines after it say what went wrong.
MARKERS = [
    (re.compile(r":\d+: Failure$"), 6),
    (re.compile(r"^\[  FAILED  \] .*\(\d+ ms\)$"), 0),
    (re.compile(r"ERROR: (Address|Leak|Thread|Memory)Sanitizer"), 2),
    (re.compile(r": runtime error: "), 0),
    (re.compile(r"^SUMMARY: "), 0),
    (re.compile(r"Check failed: |FATAL:"), 1),
]
# The lines of the programs' logs, which end what a failure says of itself.
LOG_LINE = re.compile(r"^\[\d+:\d+:|^\[(libx264|h264|aac) @")
BLOCK_START = re.compile(r"^\d+/\d+ Test: (.+)$")


def failed_blocks(log_lines):
    """Yields (test name, output lines) of each test whose block ends failed."""
    name = None
    output = []
    in_output = False
    for line in log_lines:
        start = BLOCK_START.match(line)
        if start:
            name, output, in_output = start.group(1), [], False
            continue
        if name is None:
            continue
        if line == "Output:":
            in_output = True
        elif line == "<end of output>":
            in_output = False
        elif in_output:
            output.append(line)
        elif line.startswith("Test time ="):
            output.append(line)
        elif line.startswith("Test Passed."):
            name = None
        elif line.startswith("Test Failed"):
            yield name, output
            name = None


def recap(output, limit):
    """The lines of one failed test's output that say where and why."""
    picked = []
    i = 0
    while i < len(output) and len(picked) < limit:
        for marker, after in MARKERS:
            if marker.search(output[i]):
                picked.append(output[i])
                j = i + 1
                while (j < len(output) and j <= i + after and output[j].strip()
                       and not LOG_LINE.search(output[j])
                       and not any(m.search(output[j]) for m, _ in MARKERS)):
                    picked.append(output[j])
                    j += 1
                i = j - 1
                break
        i += 1
    return picked[:limit]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--lines", type=int, default=40)
    args = parser.parse_args()
    log = pathlib.Path(args.build) / "Testing" / "Temporary" / "LastTest.log"
    if not log.exists():
        print(f"failure-recap: no test log in {args.build}", file=sys.stderr)
        return 0
    budget = args.lines
    lines = log.read_text(errors="replace").splitlines()
    for name, output in failed_blocks(lines):
        if budget <= 1:
            break
        picked = recap(output, min(budget - 1, 12))
        if not picked:
            # A crash or a time-out: the last words before it, and the time.
            picked = [line for line in output
                      if line.strip() and not line.startswith("---")][-4:]
        print(f"-- {name}")
        for line in picked:
            print("   " + line[:300])
        budget -= 1 + len(picked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
