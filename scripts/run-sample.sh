#!/usr/bin/env bash
# Installs what building and running need, builds the windowed program alone
# and opens the bundled sample model. It works on a copy in the build folder,
# build/sample.mdl, so a save never changes the sample; the copy is made only
# where there is none, so what was painted on it is there at the next run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build
bash "$here/scripts/install-deps.sh" run
# A build folder already set up (the test suite's) is taken as it is;
# a new one builds no tests and no benchmarks.
options=()
if [ ! -f "$build/CMakeCache.txt" ]; then
  options=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DTERVOK_BUILD_TESTS=OFF -DTERVOK_BUILD_BENCH=OFF)
fi
cmake -S "$here" -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" --target tervok
if [ -e "$build/sample.mdl" ]; then
  echo "Opening build/sample.mdl as it was left; to start afresh from the bundled sample: rm build/sample.mdl"
else
  cp "$here/samples/sample.mdl" "$build/sample.mdl"
fi
cd "$build"
exec ./bin/tervok sample.mdl
