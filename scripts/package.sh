#!/usr/bin/env bash
# Makes the Debian package of tervok: scripts/package.sh [DIR] builds the
# programs alone in DIR (build-package/ by default) with Debian's flags for
# packages, and has CPack make DIR/packages/tervok_VERSION_ARCH.deb from
# their install, for /usr. The maintainer comes from DEBFULLNAME and DEBEMAIL.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$here/build-package}
bash "$here/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Release -DTERVOK_DEBIAN_FLAGS=ON \
  -DTERVOK_BUILD_TESTS=OFF -DTERVOK_BUILD_BENCH=OFF
rm -f "$dir"/packages/tervok_*.deb
(cd "$dir" && cpack -G DEB >"$dir/cpack.log" 2>&1) || { cat "$dir/cpack.log" >&2; exit 1; }
package=$(ls "$dir"/packages/tervok_*.deb)
echo "$package"
dpkg-deb --field "$package" Package Version Architecture Maintainer Depends
