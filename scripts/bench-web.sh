#!/usr/bin/env bash
# The page's build against the native program: one pass at the start view,
# textured, of the sample (and of zombie.mdl where ../shared/models is
# present), by one program, tervok-pass-bench, built natively and as
# WebAssembly run under node: the core's pass alone, and with the turn of the
# frame into canvas pixels; beside them Google Benchmark's native
# Pass/<model>/textured/start. Then the page's time from load to first frame
# in headless Chromium. Builds build/ and build-web/ first where needed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ -x "$here/build/bench/tervok_bench" ] && [ -x "$here/build/bench/tervok-pass-bench" ] ||
  bash "$here/scripts/build.sh" "$here/build" -DCMAKE_BUILD_TYPE=Release
bash "$here/scripts/build-web.sh" "$here/build-web" >/dev/null 2>&1 ||
  bash "$here/scripts/build-web.sh" "$here/build-web"

# "pass_us median P quartiles .. .. (N passes), core C, into pixels T" gives "P C T".
figures() { awk '{ print $3, $(NF - 3), $NF }' | tr -d ','; }

models=("sample:$here/samples/sample.mdl")
zombie=$here/../shared/models/zombie.mdl
[ -f "$zombie" ] && models+=("zombie:$zombie")
for entry in "${models[@]}"; do
  name=${entry%%:*} model=${entry#*:}
  bench=$("$here/build/bench/tervok_bench" --benchmark_filter="^Pass/$name/textured/(start|depth1000)/" \
    --benchmark_min_time=2 2>/dev/null | sed -n 's/.*pass_us=\([0-9.]*\).*/\1/p')
  # Passes enough for the engine to compile the hot code fully.
  read -r native_all native_core native_turn < <("$here/build/bench/tervok-pass-bench" \
    "$model" 20000 | figures)
  read -r wasm_all wasm_core wasm_turn < <(node --no-experimental-fetch \
    "$here/build-web/bin/tervok-pass-bench.js" "$model" 20000 | figures)
  [ -n "$bench" ] && [ -n "$native_core" ] && [ -n "$wasm_core" ] || {
    echo "no figure for $name"
    exit 1
  }
  awk -v n="$name" -v b="$bench" -v na="$native_all" -v nc="$native_core" -v nt="$native_turn" \
    -v wa="$wasm_all" -v wc="$wasm_core" -v wt="$wasm_turn" 'BEGIN {
      printf "%s: the core'"'"'s pass native %.1f us, WebAssembly %.1f us: %.2fx\n", n, nc, wc, wc / nc
      printf "%s: with the turn into pixels native %.1f us, WebAssembly %.1f us: %.2fx (the turn alone %.1f against %.1f us: %.2fx)\n", n, na, wa, wa / na, wt, nt, wt / nt
      printf "%s: Google Benchmark Pass/%s/textured/start (pass and turn) %.1f us\n", n, n, b
    }'
done
/usr/bin/python3 "$here/bench/page/first_frame.py" "$here/build-web/site" 7
