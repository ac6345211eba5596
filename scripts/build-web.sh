#!/usr/bin/env bash
# Builds the program for a web browser with Emscripten:
# scripts/build-web.sh [DIR [cmake options...]] (DIR by default build-web).
# The page, the program and the sample land in DIR/site; the tools'
# programs, built for node, in DIR/bin.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$here/build-web}
shift $(($# > 0 ? 1 : 0))
# emcc runs its JavaScript passes with node and needs the modules Debian ships
# for them (acorn); a node that is not Debian's own does not look there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# libpng and zlib for WebAssembly, built once from Debian's sources.
bash "$here/scripts/web-libs.sh" "$dir/third_party"
emcmake cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$dir"
