#!/usr/bin/env python3
"""Every string the game can draw, for the font the page ships: the string literals of
the given source folders (C++ sources and headers) and the quoted values of the level
files, one per line, plus the digits and the signs that numbers are drawn with. New
labels are picked up by the next build with nothing to list by hand.

Usage: collect_strings.py --out FILE FOLDER...
"""
import argparse
import os
import re
import sys

SOURCE_ENDINGS = (".cpp", ".h")
LEVEL_ENDINGS = (".toml",)
# Numbers are drawn from counters ("+120", "LEVEL 3", "1,250"), not from literals.
NUMBER_TEXT = "0123456789 +-.,:%/x"

# A C++ string literal (with an optional u8 prefix), not a raw one: escapes are read
# below. Character literals and #include lines are left out.
LITERAL = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"')
INCLUDE = re.compile(r'^\s*#\s*include\b')
COMMENT = re.compile(r'//[^\n]*')
TOML_STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'", "0": ""}


def unescape(text):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            nxt = text[i + 1]
            if nxt == "u" and i + 5 < len(text) + 1:
                out.append(chr(int(text[i + 2:i + 6], 16)))
                i += 6
                continue
            out.append(ESCAPES.get(nxt, ""))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def strings_in_source(text):
    found = []
    for line in text.splitlines():
        if INCLUDE.match(line):
            continue
        # A comment's quotes are prose, unless the quote opens before it.
        code = line
        m = COMMENT.search(line)
        if m and line[:m.start()].count('"') % 2 == 0:
            code = line[:m.start()]
        found.extend(unescape(s) for s in LITERAL.findall(code))
    return found


def strings_in_level(text):
    found = []
    for line in text.splitlines():
        stripped = line.split("#", 1)[0] if '"' not in line.split("#", 1)[0] else line
        found.extend(unescape(s) for s in TOML_STRING.findall(stripped))
    return found


def collect(folders):
    strings = set()
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                path = os.path.join(root, name)
                if name.endswith(SOURCE_ENDINGS):
                    reader = strings_in_source
                elif name.endswith(LEVEL_ENDINGS):
                    reader = strings_in_level
                else:
                    continue
                with open(path, encoding="utf-8") as f:
                    strings.update(reader(f.read()))
    strings.add(NUMBER_TEXT)
    # One string per line: a literal's own line breaks split it into its lines.
    lines = set()
    for s in strings:
        for part in s.split("\n"):
            part = "".join(ch for ch in part if ch >= " ")
            if part.strip():
                lines.add(part)
    return sorted(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    lines = collect(args.folders)
    text = "\n".join(lines) + "\n"
    # Unchanged text leaves the file (and the font made from it) alone.
    if os.path.exists(args.out):
        with open(args.out, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
