#!/usr/bin/env bash
# Makes the Debian package of tervok: scripts/package.sh [DIR] builds the
# optimised tree DIR (build/ by default) and has CPack make
# DIR/packages/tervok_VERSION_ARCH.deb from its install, for /usr.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$here/build}
bash "$here/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Release
(cd "$dir" && cpack -G DEB >/dev/null)
package=$(ls -t "$dir"/packages/tervok_*.deb | head -n 1)
echo "$package"
dpkg-deb --field "$package" Package Version Architecture Depends
