#!/usr/bin/env bash
# A manual page renders, and neither man, groff (every warning on) nor
# lexgrog (which makes the whatis and apropos entries) has anything to say.
# check_man_page.sh PAGE
set -euo pipefail
page=$1
for tool in man groff lexgrog; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (man-db, groff-base)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

MANWIDTH=80 man --warnings -l "$page" >"$work/rendered" 2>"$work/man.err" || status=1
if [ -s "$work/man.err" ]; then
  echo "man -l $page says:"; cat "$work/man.err"; status=1
fi
grep -q '^NAME' "$work/rendered" || { echo "man -l $page shows no NAME section"; status=1; }

groff -ww -z -man "$page" 2>"$work/groff.err" || status=1
if [ -s "$work/groff.err" ]; then
  echo "groff -ww -z $page says:"; cat "$work/groff.err"; status=1
fi

if ! lexgrog "$page" >"$work/lexgrog.out" 2>&1 || grep -q 'parse failed' "$work/lexgrog.out"; then
  echo "lexgrog $page says:"; cat "$work/lexgrog.out"; status=1
fi
exit $status
