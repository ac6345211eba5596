#!/usr/bin/env bash
# Installs what is needed, then builds and runs the test suite: an optimised
# build with every test, the page (build-web/) in a headless Chromium and the
# Debian package among them; clang-tidy over its sources, a soak and a short
# fuzzing run; then the tests again as built by clang and as a Debug build
# under AddressSanitizer and UndefinedBehaviorSanitizer, each leaving out
# what is alike whichever compiler built it (the tests labelled "once"). The
# native builds are the presets of CMakePresets.json; every build treats a
# warning of the compiler as an error. Each step says how long it took.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
started=$SECONDS
step_name=""
step_started=$SECONDS
# Ends the step under way, saying how long it took, and starts the next one
# ("" for none).
step() {
  if [ -n "$step_name" ]; then
    echo "== ($step_name: $((SECONDS - step_started)) s, $((SECONDS - started)) s in all)"
  fi
  step_name=$1
  step_started=$SECONDS
  if [ -n "$step_name" ]; then
    echo "== $step_name"
  fi
}
trap 'step ""' EXIT

bash "$here/scripts/install-deps.sh" test
cd "$here"

step "Release build"
cmake --preset release -DTERVOK_WEB_BUILD_DIR="$here/build-web" >/dev/null
cmake --build --preset release

# The page, which the browser tests of the release run serve.
step "Web build (Emscripten)"
bash "$here/scripts/build-web.sh" "$here/build-web" -DTERVOK_WERROR=ON
step "The tests, every one"
ctest --preset release -j "$jobs"

step "clang-tidy over the sources, with the Release build's compile commands"
bash "$here/scripts/clang-tidy.sh" "$here/build"

step "The tests built by clang"
cmake --preset clang >/dev/null
cmake --build --preset clang
ctest --preset clang -j "$jobs"

step "Soak: 100,000 passes through the replay tool"
bash "$here/scripts/soak.sh" 100000 "$here/build"

step "Fuzzing the loader and the renderer for 60 seconds"
TERVOK_WERROR=ON bash "$here/scripts/fuzz.sh" 60 1 model
step "Fuzzing tervok-skin import, with the model, for 60 seconds"
TERVOK_WERROR=ON bash "$here/scripts/fuzz.sh" 60 1 skin-import
step "Fuzzing tervok-replay's script parser for 60 seconds"
TERVOK_WERROR=ON bash "$here/scripts/fuzz.sh" 60 1 script

step "Debug build under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$jobs"
