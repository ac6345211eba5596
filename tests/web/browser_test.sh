#!/usr/bin/env bash
# Builds the page (build-web/, up to date) and runs one of its tests in a
# headless Chromium on the built site: browser_test.sh SOURCE_DIR TEST.py ARGS...
# runs TEST.py SITE ARGS... Exit status 0 passed, 1 failed, 77 skipped (a
# tool is missing). Where CI is set, scripts/install-deps.sh has installed
# every tool, so a missing one fails.
set -euo pipefail
source_dir=$1 test=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/page_build.sh"

command -v emcmake >/dev/null || missing "Emscripten (emcmake)"
[ -x /usr/bin/chromium ] || missing "Chromium (/usr/bin/chromium)"
[ -x /usr/bin/chromedriver ] || missing "chromium-driver (/usr/bin/chromedriver)"
# Debian's Python modules are found by Debian's own interpreter only.
/usr/bin/python3 -c 'import selenium' 2>/dev/null || missing "python3-selenium"

build_page "$source_dir"
timeout 400 /usr/bin/python3 "$here/$test" "$source_dir/build-web/site" "$@"
