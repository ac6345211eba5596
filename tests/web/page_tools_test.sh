#!/usr/bin/env bash
# Builds the page (build-web/, up to date) and runs the test of its tools.
# Usage: page_tools_test.sh SOURCE_DIR TERVOK_SKIN WINDOW_CHECK OUTDIR
# Exit status 0 passed, 1 failed, 77 skipped (a tool is missing).
set -euo pipefail
source_dir=$1 skin=$2 check=$3 outdir=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/page_build.sh"

[ -x /usr/bin/chromium ] || missing "Chromium (/usr/bin/chromium)"
[ -x /usr/bin/chromedriver ] || missing "chromium-driver (/usr/bin/chromedriver)"
/usr/bin/python3 -c 'import selenium' 2>/dev/null || missing "python3-selenium"
build_page "$source_dir"
timeout 400 /usr/bin/python3 "$here/page_tools_test.py" "$source_dir/build-web/site" "$skin" \
  "$check" "$source_dir/samples/sample.mdl" "$outdir"
