#!/usr/bin/env bash
# Runs clang-tidy (Debian's clang-tidy-14) with the repository's .clang-tidy
# over every source file of the project that a build compiles, with that
# build's compile commands. Fails on any warning.
# Usage: scripts/clang-tidy.sh [BUILD_DIR]   (BUILD_DIR by default build/, as
# `cmake --preset release` configures it; every build writes its
# compile_commands.json). JOBS sets how many files are judged at once.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
tidy=clang-tidy-14
command -v "$tidy" >/dev/null || bash "$here/scripts/install-deps.sh" test
[ -f "$build/compile_commands.json" ] || {
  echo "No compile commands in $build: configure it first (cmake --preset release)" >&2
  exit 1
}

# The project's own sources: what the build generates or fetches is not ours.
mapfile -t sources < <(/usr/bin/python3 - "$build/compile_commands.json" "$here" <<'PY'
import json, os, sys
commands, root = sys.argv[1], os.path.realpath(sys.argv[2])
seen = set()
for entry in json.load(open(commands)):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.startswith("..") or rel.split(os.sep)[0].startswith("build") or path in seen:
        continue
    seen.add(path)
    print(path)
PY
)
echo "clang-tidy over ${#sources[@]} sources, with the compile commands of $build"
report=$(mktemp)
trap 'rm -f "$report"' EXIT
# Each file alone, its findings as warnings on standard output; the headers
# those files include are judged as .clang-tidy's HeaderFilterRegex says.
status=0
printf '%s\0' "${sources[@]}" |
  xargs -0 -n 1 -P "${JOBS:-$(nproc)}" "$tidy" -p "$build" --quiet >"$report" 2>/dev/null ||
  status=$?
# A header's finding is reported by every file that includes it: once is enough.
findings=$(grep -E '(warning|error):' "$report" | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings"
  echo "clang-tidy: $(echo "$findings" | wc -l) finding(s)"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  cat "$report"
  echo "clang-tidy failed (status $status) without naming a finding" >&2
  exit 1
fi
echo "clang-tidy: no findings"
