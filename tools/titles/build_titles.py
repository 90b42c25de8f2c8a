#!/usr/bin/python3
"""Builds data/brinmor.txt, the titles scrolled on the idle screen.

The source tools/titles/titles.txt is UTF-8; the game reads Windows-1251 with
CR LF. Lines are centred in a window 486 pixels wide, so the script refuses a
line longer than MAX_LINE characters rather than let the scroller cut it.

Usage: /usr/bin/python3 tools/titles/build_titles.py [--check]
With --check nothing is written; the exit status tells whether the file is
up to date with its source.
"""

import pathlib
import sys

MAX_LINE = 45
ROOT = pathlib.Path(__file__).resolve().parents[2]


def main():
    source = ROOT / "tools/titles/titles.txt"
    target = ROOT / "data/brinmor.txt"
    lines = source.read_text(encoding="utf-8").splitlines()
    long_lines = [f"{n}: {line}" for n, line in enumerate(lines, 1) if len(line) > MAX_LINE]
    if long_lines:
        print("lines longer than", MAX_LINE, *long_lines, sep="\n", file=sys.stderr)
        return 1
    data = "".join(line + "\r\n" for line in lines).encode("cp1251")
    if "--check" in sys.argv[1:]:
        if not target.exists() or target.read_bytes() != data:
            print(f"{target} is out of date: run {sys.argv[0]}", file=sys.stderr)
            return 1
        return 0
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_bytes(data)
    print(f"{target}: {len(lines)} lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
