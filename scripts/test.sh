#!/usr/bin/env bash
# Installs what is needed, then builds and runs the whole test suite three
# times: an optimised build (then clang-tidy over its sources, a soak and a
# short fuzzing run), the same built by clang, and a Debug build under
# AddressSanitizer and UndefinedBehaviorSanitizer. The runs include the
# program on its web page (build-web/) in a headless Chromium. The native
# builds are the presets of CMakePresets.json; every build treats a warning
# of the compiler as an error.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$here/scripts/install-deps.sh" test
cd "$here"
# One page for the browser test of every run: the one built here.
web=(-DTERVOK_WEB_BUILD_DIR="$here/build-web")

echo "== Release build"
cmake --preset release "${web[@]}" >/dev/null
cmake --build --preset release

# The page, which the browser test of every run serves.
echo "== Web build (Emscripten)"
bash "$here/scripts/build-web.sh" "$here/build-web" -DTERVOK_WERROR=ON
ctest --preset release -j "$jobs"

echo "== clang-tidy over the sources, with the Release build's compile commands"
bash "$here/scripts/clang-tidy.sh" "$here/build"

echo "== The tests built by clang"
cmake --preset clang "${web[@]}" >/dev/null
cmake --build --preset clang
ctest --preset clang -j "$jobs"

echo "== Soak: 100,000 passes through the replay tool"
bash "$here/scripts/soak.sh" 100000 "$here/build"

echo "== Fuzzing the loader and the renderer for 60 seconds"
TERVOK_WERROR=ON bash "$here/scripts/fuzz.sh" 60 1 model
echo "== Fuzzing tervok-skin import, with the model, for 60 seconds"
TERVOK_WERROR=ON bash "$here/scripts/fuzz.sh" 60 1 skin-import
echo "== Fuzzing tervok-replay's script parser for 60 seconds"
TERVOK_WERROR=ON bash "$here/scripts/fuzz.sh" 60 1 script

echo "== Debug build under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan "${web[@]}" >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$jobs"
