#!/usr/bin/env bash
# Builds the page (in WEB_BUILD_DIR, up to date) and runs one of its tests in
# a headless Chromium on the built site:
#   browser_test.sh SOURCE_DIR WEB_BUILD_DIR TEST.py ARGS...
# runs TEST.py SITE ARGS... Exit status 0 passed, 1 failed, 77 skipped (a
# tool is missing). Where CI is set, scripts/install-deps.sh has installed
# every tool, so a missing one fails.
set -euo pipefail
source_dir=$1 web_build=$2 test=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/page_build.sh"

[ -x /usr/bin/chromium ] || missing "Chromium (/usr/bin/chromium)"
[ -x /usr/bin/chromedriver ] || missing "chromium-driver (/usr/bin/chromedriver)"
# Debian's Python modules are found by Debian's own interpreter only.
/usr/bin/python3 -c 'import selenium' 2>/dev/null || missing "python3-selenium"

build_page "$source_dir" "$web_build"
timeout 400 /usr/bin/python3 "$here/$test" "$web_build/site" "$@"
