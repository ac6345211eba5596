#!/usr/bin/env bash
# `cmake --install` of the build into an empty prefix: every file in its
# GNUInstallDirs place, and the installed programs run from there.
# check_install.sh BUILD_DIR WITH_WINDOW(0|1) ICON_SIZE...
set -euo pipefail
build=$1 window=$2
shift 2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(bin/tervok-replay bin/tervok-skin
  share/man/man1/tervok.1.gz share/man/man1/tervok-replay.1.gz share/man/man1/tervok-skin.1.gz
  share/tervok/sample.mdl share/doc/tervok/README.md
  share/doc/tervok/copyright share/doc/tervok/changelog.gz share/lintian/overrides/tervok
  share/applications/org.tervok.tervok.desktop share/metainfo/org.tervok.tervok.metainfo.xml
  share/mime/packages/tervok.xml)
[ "$window" = 1 ] && expected+=(bin/tervok)
expected+=(share/icons/hicolor/scalable/apps/tervok.svg)
for size in "$@"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/tervok.png")
done
status=0
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; status=1; }
done
# Nothing the list does not name.
(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) >"$prefix.found"
printf '%s\n' "${expected[@]}" | sort >"$prefix.expected"
if ! diff "$prefix.expected" "$prefix.found"; then
  echo "(< expected only, > installed only)"; status=1
fi
rm -f "$prefix.found" "$prefix.expected"

"$prefix/bin/tervok-skin" info "$prefix/share/tervok/sample.mdl" | grep -qx 'tervok:     opens' ||
  { echo "the installed tervok-skin does not open the installed sample"; status=1; }
python3 -c 'import sys, xml.etree.ElementTree as tree; tree.parse(sys.argv[1])' \
  "$prefix/share/icons/hicolor/scalable/apps/tervok.svg" || { echo "the scalable icon is not XML"; status=1; }
if command -v man >/dev/null; then
  [ "$(man -M "$prefix/share/man" -w tervok-skin)" = "$prefix/share/man/man1/tervok-skin.1.gz" ] ||
    { echo "man does not find the installed tervok-skin(1)"; status=1; }
fi
exit $status
