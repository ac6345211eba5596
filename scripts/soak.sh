#!/usr/bin/env bash
# The soak: scripts/soak.sh [PASSES [BUILD]]
#
# Runs tervok-replay through a seeded random session of PASSES passes
# (1,000,000 by default) on a copy of the bundled sample and, where they are
# beside the project, of three real-world models, all at once. Each run must
# end cleanly, print only what it did, keep its resident memory at the end
# where it was after the first 10,000 passes, and leave a file that differs
# from the model only in the first skin's pixels. BUILD is a Release build
# tree (build-soak by default, configured and built as needed).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
passes=${1:-1000000}
build=${2:-$here/build-soak}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTERVOK_BUILD_BENCH=OFF \
    >/dev/null
fi
cmake --build "$build" --target tervok-replay tervok-soak >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/tervok-soak-XXXXXX")

# The sample, a skin taller than the screen, several skins, and the largest.
models=("$here/samples/sample.mdl")
shared=$here/../shared/models
if [ -d "$shared" ]; then
  models+=("$shared/fish.mdl" "$shared/armor.mdl" "$shared/zombie.mdl")
else
  echo "The real-world models folder ../shared/models is absent: the sample alone."
fi

echo "== Soak: $passes passes on ${#models[@]} model(s)"
pids=()
seed=1
for model in "${models[@]}"; do
  name=$(basename "$model" .mdl)
  "$build/tests/soak/tervok-soak" "$build/bin/tervok-replay" "$model" \
    "$work/$name" "$passes" "$seed" >"$work/$name.log" 2>&1 &
  pids+=($!)
  seed=$((seed + 1))
done
failed=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed=1
  cat "$work/$(basename "${models[$i]}" .mdl).log"
done
if [ "$failed" -ne 0 ]; then
  echo "Soak FAILED: the runs are kept in $work"
  exit 1
fi
rm -rf "$work"
echo "Soak passed."
