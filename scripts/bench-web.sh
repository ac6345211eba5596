#!/usr/bin/env bash
# The page's build against the native program: one pass at the start view,
# textured, of the sample (and of zombie.mdl where ../shared/models is
# present), native (Google Benchmark's Pass/<model>/textured/start, the depth 1000) and as
# WebAssembly under node; then the page's time from load to first frame in
# headless Chromium. Builds build/ and build-web/ first where needed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ -x "$here/build/bench/tervok_bench" ] ||
  bash "$here/scripts/build.sh" "$here/build" -DCMAKE_BUILD_TYPE=Release
bash "$here/scripts/build-web.sh" "$here/build-web" >/dev/null 2>&1 ||
  bash "$here/scripts/build-web.sh" "$here/build-web"

models=("sample:$here/samples/sample.mdl")
zombie=$here/../shared/models/zombie.mdl
[ -f "$zombie" ] && models+=("zombie:$zombie")
for entry in "${models[@]}"; do
  name=${entry%%:*} model=${entry#*:}
  native=$("$here/build/bench/tervok_bench" --benchmark_filter="^Pass/$name/textured/(start|depth1000)/" \
    --benchmark_min_time=2 2>/dev/null | sed -n 's/.*pass_us=\([0-9.]*\).*/\1/p')
  # Passes enough for the engine to compile the hot code fully.
  read -r wasm turn < <(node --no-experimental-fetch "$here/build-web/web/tervok-pass-bench.js" \
    "$model" 20000 | awk '{ print $3, $NF }')
  [ -n "$native" ] && [ -n "$wasm" ] || { echo "no figure for $name"; exit 1; }
  awk -v n="$name" -v a="$native" -v b="$wasm" \
    -v t="$turn" 'BEGIN { printf "%s: pass native %.1f us, WebAssembly under node %.1f us: %.2fx (of which %.1f us turn the frame into pixels)\n", n, a, b, b / a, t }'
done
/usr/bin/python3 "$here/web/bench/first_frame.py" "$here/build-web/web/site" 7
