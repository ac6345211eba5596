#!/usr/bin/env bash
# Installs what is needed, builds tervok for a web browser into build-web/ and
# serves the page on http://127.0.0.1:8000 until Ctrl+C. The page and its
# files (build-web/site/) are static: any web host can serve them.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh" test
bash "$here/scripts/build-web.sh" "$here/build-web"
site=$here/build-web/site
echo "tervok is on http://127.0.0.1:8000/ (Ctrl+C stops it)"
exec /usr/bin/python3 -m http.server 8000 --bind 127.0.0.1 --directory "$site"
