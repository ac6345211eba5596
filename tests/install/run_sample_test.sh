#!/usr/bin/env bash
# The README's first command twice in a fresh clone of the project's last
# commit: the first run builds the windowed program alone (no tests, no
# benchmarks) and opens a copy of the sample in build/; what was painted on
# that copy is still there at the second run, which builds nothing again.
# Without a display named the program ends as it says why, so each run ends.
# run_sample_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
command -v git >/dev/null || { echo "SKIP: git is not installed"; exit 77; }
git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1 ||
  { echo "SKIP: $source_dir is not a git checkout to clone"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tervok-run-sample-XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAILED: $*"; status=1; }

git clone --quiet --no-hardlinks "$source_dir" "$work/clone"
clone=$work/clone
run_sample() { # LOG: the run's exit status
  local code=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER bash "$clone/scripts/run-sample.sh" \
    >"$1" 2>&1 </dev/null || code=$?
  echo "$code"
}
ran_on_the_sample() { # LOG WHAT
  grep -qx 'Loaded sample.mdl' "$1" && grep -q '^Cannot open a window: no display' "$1" ||
    { fail "$2: tervok did not open build/sample.mdl:"; sed 's/^/  /' "$1"; }
}

echo "== The first run"
started=$(date +%s%N)
code=$(run_sample "$work/first.log")
echo "ended with $code after $((($(date +%s%N) - started) / 1000000)) ms"
[ "$code" = 255 ] || fail "the first run ended with $code, not tervok's 255"
ran_on_the_sample "$work/first.log" "the first run"
built=$(cd "$clone/build/bin" && ls)
[ "$built" = tervok ] || fail "the first run built $(echo $built) in build/bin, not tervok alone"
[ -z "$(find "$clone/build" -name '*_tests' -o -name '*-bench' | head -n 1)" ] ||
  fail "the first run built tests or benchmarks: $(find "$clone/build" -name '*_tests' -o -name '*-bench')"
cmp -s "$clone/samples/sample.mdl" "$clone/build/sample.mdl" || fail "build/sample.mdl is not the sample"

# Paint as a save does: skin pixels changed in place, the file's size kept.
printf '\017\017\017\017\017\017\017\017' |
  dd of="$clone/build/sample.mdl" bs=1 seek=200 conv=notrunc status=none
cp "$clone/build/sample.mdl" "$work/painted.mdl"
before=$(stat -c %Y.%s "$clone/build/bin/tervok")

echo "== The second run"
code=$(run_sample "$work/second.log")
[ "$code" = 255 ] || fail "the second run ended with $code, not tervok's 255"
ran_on_the_sample "$work/second.log" "the second run"
cmp -s "$work/painted.mdl" "$clone/build/sample.mdl" ||
  fail "the second run put the sample over the painted build/sample.mdl"
grep -q 'rm build/sample.mdl' "$work/second.log" ||
  fail "the second run does not say how to start afresh:$(sed 's/^/  /' "$work/second.log")"
[ "$(stat -c %Y.%s "$clone/build/bin/tervok")" = "$before" ] || fail "the second run built tervok again"
[ $status -eq 0 ] && echo "the painted copy is kept, and only tervok is built"
exit $status
