#!/usr/bin/env python3
"""The keys and mouse of tervok as the README's table, tervok(1) and
`tervok --help` tell them: the same keys, in the same order, each with the
same words. check_keys.py README MANPAGE [PROGRAM]"""

import re
import subprocess
import sys


def words(text):
    return " ".join(text.split())


def readme_keys(path):
    rows, inside = [], False
    for line in open(path, encoding="utf-8"):
        if line.startswith("| key / mouse |"):
            inside = True
            continue
        if inside and line.startswith("|---"):
            continue
        if inside and not line.startswith("|"):
            break
        if inside:
            key, meaning = [cell.strip() for cell in line.strip().strip("|").split("|")]
            rows.append((words(key.replace("`", "")), words(meaning.replace("`", ""))))
    return rows


def unroff(text):
    text = re.sub(r"\\f[BIRP]", "", text)
    return (text.replace("\\-", "-").replace("\\(aq", "'").replace("\\(dq", '"')
            .replace("\\(mu", "×").replace("\\e", "\\"))


def man_keys(path):
    lines = open(path, encoding="utf-8").read().split("\n")
    start = lines.index(".SS Keys and mouse")
    rows, key, meaning = [], None, []
    for line in lines[start + 1:]:
        if line.startswith((".SH", ".SS", ".PP")):
            break
        if line == ".TP" or line.startswith(".TP "):
            if key is not None:
                rows.append((key, words(" ".join(meaning))))
            key, meaning = None, []
        elif key is None:
            key = words(unroff(line))
        else:
            meaning.append(unroff(line))
    if key is not None:
        rows.append((key, words(" ".join(meaning))))
    return rows


def help_keys(program):
    text = subprocess.run([program, "--help"], capture_output=True, text=True,
                          check=True).stdout.split("\n")
    start = text.index("Keys and mouse:")
    rows = []
    for line in text[start + 1:]:
        if not line.strip():
            break
        if line[:18].strip():
            rows.append([line[:18].strip(), line[18:].strip()])
        else:
            rows[-1][1] += " " + line.strip()
    return [(key, words(meaning)) for key, meaning in rows]


def main():
    readme = readme_keys(sys.argv[1])
    sources = [("tervok(1)", man_keys(sys.argv[2]))]
    if len(sys.argv) > 3:
        sources.append(("tervok --help", help_keys(sys.argv[3])))
    if len(readme) < 10:
        print("the README's key table has %d rows" % len(readme))
        return 1
    failed = False
    for name, rows in sources:
        if rows != readme:
            failed = True
            print("%s and the README differ:" % name)
            for i in range(max(len(rows), len(readme))):
                ours = rows[i] if i < len(rows) else None
                theirs = readme[i] if i < len(readme) else None
                if ours != theirs:
                    print("  README: %s\n  %s: %s" % (theirs, name, ours))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
