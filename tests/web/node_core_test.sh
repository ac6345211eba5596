#!/usr/bin/env bash
# Builds the WebAssembly tree (in WEB_BUILD_DIR, up to date) and runs the core's
# checks through tervok-replay built for node, against the native one.
# Usage: node_core_test.sh SOURCE_DIR WEB_BUILD_DIR NATIVE_REPLAY OUTDIR
# Exit status 0 passed, 1 failed, 77 skipped (a tool is missing).
set -euo pipefail
source_dir=$1 web_build=$2 replay=$3 outdir=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/page_build.sh"

command -v node >/dev/null || missing "node (nodejs)"
build_page "$source_dir" "$web_build"
rm -rf "$outdir"
timeout 600 /usr/bin/python3 "$here/node_core_test.py" "$source_dir" "$replay" \
  "$web_build/bin/tervok-replay.js" "$outdir"
