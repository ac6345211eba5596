#!/usr/bin/env bash
# The AppStream metainfo as `cmake --install` puts it: valid for
# appstreamcli, pedantic, on its own and beside the desktop entry it
# launches; it offers tervok for the desktop entry's MIME type, and its
# latest release is the version the installed program tells.
# check_metainfo.sh BUILD_DIR
set -euo pipefail
build=$1
command -v appstreamcli >/dev/null ||
  { echo "SKIP: appstreamcli is not installed (appstream)"; exit 77; }
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
fail() { echo "FAILED: $*"; status=1; }

metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml)
echo "+ appstreamcli validate --no-net --pedantic ${metainfo#"$prefix/"}"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate"
echo "+ appstreamcli validate-tree --no-net --pedantic PREFIX"
appstreamcli validate-tree --no-net --pedantic "$prefix" || fail "appstreamcli validate-tree"

read_xml() { # XPATH: the text of the first element it finds
  python3 -c 'import sys, xml.etree.ElementTree as t
found = t.parse(sys.argv[1]).getroot().find(sys.argv[2])
print("" if found is None else (found.text or found.get("version") or ""))' "$metainfo" "$1"
}
id=$(read_xml id)
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the file $(basename "$metainfo") is not named by its id $id"
[ "$(read_xml launchable)" = "$id.desktop" ] || fail "it launches $(read_xml launchable), not $id.desktop"
entry=$prefix/share/applications/$id.desktop
[ -f "$entry" ] || fail "no desktop entry $id.desktop is installed"
type=$(sed -n 's/^MimeType=\([^;]*\);$/\1/p' "$entry" 2>/dev/null || true)
[ "$(read_xml provides/mediatype)" = "$type" ] ||
  fail "it provides $(read_xml provides/mediatype), the desktop entry opens $type"
told=$("$prefix/bin/tervok-skin" --version)
[ "tervok-skin $(read_xml releases/release)" = "$told" ] ||
  fail "its latest release is $(read_xml releases/release), the program says $told"
[ $status -eq 0 ] && echo "the metainfo of $id $(read_xml releases/release) is valid"
exit $status
