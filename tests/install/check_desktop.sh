#!/usr/bin/env bash
# The desktop entry passes desktop-file-validate, and the MIME type it opens
# is the one the shared-MIME-info file defines, which update-mime-database
# takes without a word: files named *.mdl, or starting with "IDPO". Whoever
# opens a model from the desktop wants it open: the entry starts tervok
# --large.
# check_desktop.sh DESKTOP_ENTRY MIME_XML
set -euo pipefail
entry=$1 xml=$2
for tool in desktop-file-validate update-mime-database; do
  command -v "$tool" >/dev/null ||
    { echo "SKIP: $tool is not installed (desktop-file-utils, shared-mime-info)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

if ! desktop-file-validate "$entry" >"$work/validate" 2>&1 || [ -s "$work/validate" ]; then
  echo "desktop-file-validate $entry says:"; cat "$work/validate"; status=1
fi

grep -qx 'Exec=tervok --large %f' "$entry" ||
  { echo "$entry does not open its file with tervok --large: $(grep '^Exec=' "$entry")"; status=1; }

type=$(sed -n 's/^MimeType=\([^;]*\);$/\1/p' "$entry")
[ -n "$type" ] || { echo "$entry names no single MIME type"; exit 1; }
mkdir -p "$work/mime/packages"
cp "$xml" "$work/mime/packages/tervok.xml"
if ! XDG_DATA_HOME="$work" XDG_DATA_DIRS="$work" update-mime-database "$work/mime" >"$work/update" 2>&1 || [ -s "$work/update" ]; then
  echo "update-mime-database says:"; cat "$work/update"; status=1
fi
grep -qx "$type" "$work/mime/types" || { echo "the MIME database has no $type"; status=1; }
grep -q "^50:$type:\*\.mdl$" "$work/mime/globs2" || { echo "*.mdl is not $type"; status=1; }
grep -aq "IDPO" "$work/mime/magic" && grep -aq "$type" "$work/mime/magic" ||
  { echo "the magic IDPO is not $type"; status=1; }
exit $status
