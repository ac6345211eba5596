#!/usr/bin/env bash
# Installs what is needed, builds tervok and opens the bundled sample model.
# It works on a copy in the build folder, so a save never changes the sample.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh" "$here/build" -DCMAKE_BUILD_TYPE=Release
cp "$here/samples/sample.mdl" "$here/build/sample.mdl"
cd "$here/build"
exec ./bin/tervok sample.mdl
