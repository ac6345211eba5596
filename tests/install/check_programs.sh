#!/usr/bin/env bash
# --help, -h and --version of each program: the text on standard output,
# nothing on standard error, status 0; a model named like an option is still
# a file; tervok without a model prints its usage line and waits for a key.
# check_programs.sh VERSION PROGRAM...
set -uo pipefail
version=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
status=0
fail() { echo "$*"; status=1; }

for program in "$@"; do
  name=$(basename "$program")
  for option in --help -h; do
    out=$("$program" "$option" 2>"$work/err" </dev/null); code=$?
    [ $code -eq 0 ] || fail "$name $option: status $code"
    [ -s "$work/err" ] && fail "$name $option wrote to standard error: $(cat "$work/err")"
    case "$out" in
      "Usage: $name "*) ;;
      *) fail "$name $option does not start with its usage: ${out%%$'\n'*}" ;;
    esac
    grep -q -- '--version' <<<"$out" || fail "$name $option does not tell of --version"
  done
  out=$("$program" --version 2>"$work/err" </dev/null); code=$?
  [ $code -eq 0 ] || fail "$name --version: status $code"
  [ "$out" = "$name $version" ] || fail "$name --version says '$out', not '$name $version'"
  [ -s "$work/err" ] && fail "$name --version wrote to standard error"
done

for program in "$@"; do
  [ "$(basename "$program")" = tervok ] || continue
  # A file named --help is opened as one; there is none here.
  out=$(SDL_VIDEODRIVER=dummy timeout 20 "$program" ./--help </dev/null 2>&1); code=$?
  [ $code -eq 255 ] || fail "tervok ./--help: status $code"
  [ "$out" = $'Main mem ok\nCannot find ./--help\n  No such file or directory' ] ||
    fail "tervok ./--help says: $out"
  # The usage line, then the wait for a key: the key comes on standard input.
  out=$(printf '\n' | timeout 20 "$program" 2>&1); code=$?
  [ $code -eq 255 ] || fail "tervok without a model: status $code"
  [ "$out" = "Usage: tervok *.mdl" ] || fail "tervok without a model says: $out"
done
exit $status
