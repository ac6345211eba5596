#!/usr/bin/env bash
# Fuzzes one target: scripts/fuzz.sh [SECONDS [PROCESSES [TARGET]]]
#
# TARGET is model (the loader and the renderer, the default), skin-import
# (tervok-skin import with its model) or script (tervok-replay's script
# parser). Builds tervok-fuzz-TARGET with clang
# (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in build-fuzz/
# and runs it for SECONDS (60) in PROCESSES parallel processes (1). The
# model corpus starts from the project's own fixtures, the bundled sample
# and, where they are beside the project, the real-world models; the skin
# import's from models paired with their skins as every kind of image; the
# script's from a few scripts written here. It
# grows in build-fuzz/fuzz-corpus (model) or fuzz-corpus-TARGET from run to
# run. A finding stops the run, is kept in build-fuzz/fuzz-findings and fails
# the script. Set TERVOK_FUZZ_BUILD to build elsewhere, TERVOK_WERROR=ON to
# have every warning stop the build, TERVOK_FUZZ_RUNS=N to stop after N runs
# (in one process) where SECONDS have not passed first.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
processes=${2:-1}
target=${3:-model}
build=${TERVOK_FUZZ_BUILD:-$here/build-fuzz}
case "$target" in
  model) corpus_name=fuzz-corpus seeder=tervok-fuzz-seeds extra=() ;;
  # No input may make the decoder ask for more than its budget.
  skin-import) corpus_name=fuzz-corpus-skin-import seeder=tervok-fuzz-skin-seeds
    extra=(-malloc_limit_mb=64) ;;
  script) corpus_name=fuzz-corpus-script seeder="" extra=() ;;
  *) echo "Unknown fuzz target $target: model, skin-import or script" >&2; exit 2 ;;
esac
fuzzer=$build/fuzz/tervok-fuzz-$target

(cd "$here" && cmake --preset fuzz -B "$build" -DTERVOK_WERROR="${TERVOK_WERROR:-OFF}" >/dev/null)
cmake --build "$build" --target "tervok-fuzz-$target" $seeder

# Scripts that use every command and form a line may take.
write_script_seeds() {
  printf 'pass\nshot sample.png\n' >"$1/readme.txt"
  printf 'mouse 2 2 1\npass\nmouse 100 50 1\npass 3\nmouse 100 50 0\npass\nshot a.raw\n' \
    >"$1/stroke.txt"
  printf '# save it\nkey 31\npass\nkey 0x15\nkey 149 # Y up\npass 2\nkey 1\npass\n' >"$1/save.txt"
  printf 'mouse 319 199 65535\r\n\tpass 1000000000\r\nshot x\n\n' >"$1/limits.txt"
}

seeds=$build/fuzz-seeds-$target
corpus=$build/$corpus_name
findings=$build/fuzz-findings
log=$build/fuzz-$target.log
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$findings"
if [ -n "$seeder" ]; then
  "$build/fuzz/$seeder" "$seeds"
else
  write_script_seeds "$seeds"
fi
if [ "$target" = model ]; then
  cp "$here/samples/sample.mdl" "$seeds/bundled-sample.mdl"
  # The real-world models are read at run time only; the repository keeps no copy.
  shared=$here/../shared/models
  if [ -d "$shared" ]; then
    for model in "$shared"/*.mdl; do
      cp "$model" "$seeds/shared-$(basename "$model")"
    done
  fi
fi

parallel=()
if [ "$processes" -gt 1 ]; then
  parallel=(-fork="$processes")
fi
if [ -n "${TERVOK_FUZZ_RUNS:-}" ]; then
  extra+=(-runs="$TERVOK_FUZZ_RUNS")
fi
echo "== Fuzzing $target for $seconds s in $processes process(es); log in $log"
status=0
(cd "$build" && "$fuzzer" "${parallel[@]}" "${extra[@]}" -max_total_time="$seconds" \
  -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$findings/" \
  "$corpus" "$seeds") >"$log" 2>&1 || status=$?

# The last progress line carries the executions (#N), the coverage and the features.
grep -E '^#[0-9]+' "$log" | tail -n 1 || true
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
# The coverage that the whole corpus reaches, counted the same way by every run.
(cd "$build" && "$fuzzer" -runs=0 "$corpus" "$seeds" 2>&1) |
  grep -E 'INITED' | sed 's/^/corpus: /' || true

if [ "$status" -ne 0 ]; then
  echo "The fuzzer found a fault (status $status); its input is in $findings:"
  grep -E 'ERROR|SUMMARY|Test unit written' "$log" || tail -n 40 "$log"
  exit 1
fi
echo "No findings."
