#!/usr/bin/env bash
# A refusal where nobody reads the console: tervok started as a file manager
# starts it (standard output and standard error not a terminal, a display
# named) on an 8-byte model prints its lines and shows them in a message box
# on the display too, and ends with 255 once the box is closed. Started from
# a terminal, or on the dummy video driver, it shows no box and ends at once.
#
# Usage: refusal_box_test.sh TERVOK OUTDIR
# OUTDIR keeps a screenshot of the box for a look.
# Exit status 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool, import or script).
set -euo pipefail

tervok=$(cd "$(dirname "$1")" && pwd)/$(basename "$1") outdir=$2
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=virtual_display.sh
source "$here/virtual_display.sh"
require_tools Xvfb xdotool xwininfo import script

work=$(mktemp -d "${TMPDIR:-/tmp}/tervok-refusal-XXXXXX")
xvfb_pid="" tervok_pid=""
cleanup() {
  stop_processes "$tervok_pid" "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
status=0
fail() { echo "FAILED: $*"; status=1; }
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/system_library_leaks.supp"

start_virtual_display "$work" >"$work/xvfb.out" || { echo "FAILED: Xvfb did not start"; cat "$work/xvfb.out"; exit 1; }
echo "virtual display $DISPLAY"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

cd "$work"
printf 'IDPO\006\000\000\000' >short.mdl
expected=$'Main mem ok\nCannot open short.mdl: 8 bytes, shorter than the 84-byte header'

# The windows on the display named "tervok", one "ID WIDTHxHEIGHT+X+Y" a line.
tervok_windows() {
  timeout 10 xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "tervok": ([^)]*) *\([0-9x+-]*\) .*/\1 \2/p'
}

echo "== From a file manager: the box"
"$tervok" short.mdl >out.txt 2>err.txt </dev/null &
tervok_pid=$!
box=""
for _ in $(seq 300); do
  box=$(tervok_windows | head -n 1)
  [ -n "$box" ] && break
  kill -0 "$tervok_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$box" ]; then
  fail "no box named tervok appeared"
else
  echo "box $box"
  mkdir -p "$outdir"
  sleep 0.3 # drawn
  import -window root "$outdir/refusal-box.png"
  kill -0 "$tervok_pid" 2>/dev/null || fail "tervok ended with the box still open"
  [ "$(cat out.txt)" = "$expected" ] || fail "standard output says: $(cat out.txt)"
  # Its one button, OK, is centred 40 pixels above the box's bottom edge.
  read -r width height left top < <(sed 's/^[^ ]* \([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\)$/\1 \2 \3 \4/' <<<"$box")
  timeout 10 xdotool mousemove $((left + width / 2)) $((top + height - 40)) click 1
fi
ended=""
for _ in $(seq 150); do
  kill -0 "$tervok_pid" 2>/dev/null || { ended=1; break; }
  sleep 0.1
done
if [ -z "$ended" ]; then
  fail "tervok did not end once the box was closed"
else
  code=0
  wait "$tervok_pid" || code=$?
  [ "$code" -eq 255 ] || fail "tervok ended with $code, not 255"
fi
tervok_pid=""
[ ! -s err.txt ] || fail "standard error says: $(cat err.txt)"

# Ends by itself within 5 s with the two lines and 255: a box would hold it.
no_box() { # WHAT COMMAND...
  local what=$1 code=0
  shift
  echo "== $what: no box"
  timeout 5 "$@" >out.txt 2>&1 </dev/null || code=$?
  [ "$code" -eq 255 ] || fail "$what: tervok ended with $code, not 255 (124: it waited)"
  tr -d '\r' <out.txt | grep -qxF "Cannot open short.mdl: 8 bytes, shorter than the 84-byte header" ||
    fail "$what: it said $(cat out.txt)"
  [ -z "$(tervok_windows)" ] || fail "$what: a window named tervok is open"
}
# script(1) gives the program a terminal of its own, as a terminal window does.
no_box "From a terminal" script -qec "$(printf '%q' "$tervok") short.mdl" /dev/null
no_box "On the dummy video driver" env SDL_VIDEODRIVER=dummy "$tervok" short.mdl

[ $status -eq 0 ] && echo "the refusal is boxed only where nobody reads the console"
exit $status
