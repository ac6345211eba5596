#!/usr/bin/env bash
# Installs what is needed, then builds and runs the whole test suite twice:
# an optimised build (then a soak and a short fuzzing run), and a Debug build
# under AddressSanitizer and UndefinedBehaviorSanitizer. Both runs include the
# program on its web page (build-web/) in a headless Chromium. The native
# builds are the presets of CMakePresets.json; every build treats a warning
# of the compiler as an error.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$here/scripts/install-deps.sh"
cd "$here"

echo "== Release build"
# The browser tests of both builds serve the page built below.
cmake --preset release -DTERVOK_WERROR=ON -DTERVOK_WEB_BUILD_DIR="$here/build-web" >/dev/null
cmake --build --preset release

# The page, which the browser test in both runs serves.
echo "== Web build (Emscripten)"
bash "$here/scripts/build-web.sh" "$here/build-web" -DTERVOK_WERROR=ON
ctest --preset release -j "$jobs"

echo "== Soak: 100,000 passes through the replay tool"
bash "$here/scripts/soak.sh" 100000 "$here/build"

echo "== Fuzzing the loader and the renderer for 60 seconds"
TERVOK_WERROR=ON bash "$here/scripts/fuzz.sh" 60 1 model
echo "== Fuzzing tervok-skin import, with the model, for 60 seconds"
TERVOK_WERROR=ON bash "$here/scripts/fuzz.sh" 60 1 skin-import
echo "== Fuzzing tervok-replay's script parser for 60 seconds"
TERVOK_WERROR=ON bash "$here/scripts/fuzz.sh" 60 1 script

echo "== Debug build under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan -DTERVOK_WERROR=ON -DTERVOK_WEB_BUILD_DIR="$here/build-web" >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$jobs"
