#!/usr/bin/env bash
# Instruction counts of one textured pass's model drawing under callgrind, in
# the given poses, with the hash of each frame (the same hash before and
# after a change to the drawing shows the same frame).
#   bench/count_pass.sh BUILD_DIR MODEL DEPTH ANGLE_X ANGLE_Y [MODEL DEPTH ANGLE_X ANGLE_Y ...]
# prints, per pose: model, depth, angles, instructions in drawTexturedModel,
# in its rasterizer (the triangles' edges and spans: rasterizeUncovered, or
# fillSpans in a build that draws through the edge table), in the whole
# pass, and the frame's hash.
set -euo pipefail
build=${1:?usage: bench/count_pass.sh BUILD_DIR MODEL DEPTH ANGLE_X ANGLE_Y ...}
shift
command -v valgrind >/dev/null || { echo "count_pass.sh needs valgrind" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
printf '%-12s %6s %10s %12s %12s %12s %s\n' model depth angles drawing rasterizer pass hash
while [ $# -ge 4 ]; do
  model=$1 depth=$2 ax=$3 ay=$4
  shift 4
  hash=$(valgrind --tool=callgrind --callgrind-out-file="$out/cg" \
    --toggle-collect='tervok::runPass*' \
    "$build/bench/tervok-pose-pass" "$model" "$depth" "$ax" "$ay" 1 2>/dev/null)
  # Inclusive counts of the drawing and the span fill, and the pass's total.
  report=$(callgrind_annotate --inclusive=yes "$out/cg" 2>/dev/null)
  count() { echo "$report" | grep -m1 -E "$1" | awk '{gsub(",", "", $1); print $1}'; }
  total=$(echo "$report" | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
  printf '%-12s %6s %10s %12s %12s %12s %s\n' "$(basename "$model" .mdl)" "$depth" "$ax,$ay" \
    "$(count 'tervok::drawTexturedModel\(')" "$(count 'tervok::(rasterizeUncovered|fill(Uncovered)?Spans)\(')" "$total" "$hash"
done
