#!/usr/bin/env bash
# Fuzzes the loader and the renderer: scripts/fuzz.sh [SECONDS [PROCESSES]]
#
# Builds tervok-fuzz-model with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for SECONDS (60) in
# PROCESSES parallel processes (1). The corpus starts from the project's own
# fixtures, the bundled sample and, where they are beside the project, the
# real-world models; it grows in build-fuzz/fuzz-corpus from run to run. A
# finding stops the run, is kept in build-fuzz/fuzz-findings and fails the
# script. Set TERVOK_FUZZ_BUILD to build elsewhere.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
processes=${2:-1}
build=${TERVOK_FUZZ_BUILD:-$here/build-fuzz}

CXX=clang++-14 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTERVOK_FUZZ=ON -DTERVOK_BUILD_TESTS=OFF -DTERVOK_BUILD_BENCH=OFF -DTERVOK_BUILD_SDL=OFF \
  >/dev/null
cmake --build "$build" --target tervok-fuzz-model tervok-fuzz-seeds

seeds=$build/fuzz-seeds
corpus=$build/fuzz-corpus
findings=$build/fuzz-findings
log=$build/fuzz.log
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$findings"
"$build/fuzz/tervok-fuzz-seeds" "$seeds"
cp "$here/samples/sample.mdl" "$seeds/bundled-sample.mdl"
# The real-world models are read at run time only; the repository keeps no copy.
shared=$here/../shared/models
if [ -d "$shared" ]; then
  for model in "$shared"/*.mdl; do
    cp "$model" "$seeds/shared-$(basename "$model")"
  done
fi

parallel=()
if [ "$processes" -gt 1 ]; then
  parallel=(-fork="$processes")
fi
echo "== Fuzzing for $seconds s in $processes process(es); log in $log"
status=0
(cd "$build" && "$build/fuzz/tervok-fuzz-model" "${parallel[@]}" -max_total_time="$seconds" \
  -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$findings/" \
  "$corpus" "$seeds") >"$log" 2>&1 || status=$?

# The last progress line carries the executions (#N), the coverage and the features.
grep -E '^#[0-9]+' "$log" | tail -n 1 || true
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
# The coverage that the whole corpus reaches, counted the same way by every run.
(cd "$build" && "$build/fuzz/tervok-fuzz-model" -runs=0 "$corpus" "$seeds" 2>&1) |
  grep -E 'INITED' | sed 's/^/corpus: /' || true

if [ "$status" -ne 0 ]; then
  echo "The fuzzer found a fault (status $status); its input is in $findings:"
  grep -E 'ERROR|SUMMARY|Test unit written' "$log" || tail -n 40 "$log"
  exit 1
fi
echo "No findings."
