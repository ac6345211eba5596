#!/usr/bin/env bash
# Installs what is needed, then builds and runs the whole test suite twice:
# an optimised build (then a soak and a short fuzzing run), and a Debug build
# under AddressSanitizer and UndefinedBehaviorSanitizer. Both runs include the
# program on its web page (build-web/) in a headless Chromium.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$here/scripts/install-deps.sh"

echo "== Release build"
bash "$here/scripts/build.sh" "$here/build" -DCMAKE_BUILD_TYPE=Release

# The page, which the browser test in both runs serves.
echo "== Web build (Emscripten)"
bash "$here/scripts/build-web.sh" "$here/build-web"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

echo "== Soak: 100,000 passes through the replay tool"
bash "$here/scripts/soak.sh" 100000 "$here/build"

echo "== Fuzzing the loader and the renderer for 60 seconds"
bash "$here/scripts/fuzz.sh" 60 1 model
echo "== Fuzzing tervok-skin import, with the model, for 60 seconds"
bash "$here/scripts/fuzz.sh" 60 1 skin-import
echo "== Fuzzing tervok-replay's script parser for 60 seconds"
bash "$here/scripts/fuzz.sh" 60 1 script

echo "== Debug build under AddressSanitizer and UndefinedBehaviorSanitizer"
bash "$here/scripts/build.sh" "$here/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTERVOK_SANITIZE=ON \
  -DTERVOK_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-asan" --output-on-failure -j "$jobs"
