#!/usr/bin/env bash
# Ending the windowed program as a user and the system do. On a virtual
# display with a window manager (Openbox), the window is closed as a user
# closes it, with Alt+F4: with a stroke not yet saved the program asks "Save
# Mdl Y/N ?" and Y saves and ends, N ends without saving, a second close ends
# without saving; with nothing unsaved it ends at once; a save that fails on
# the way out keeps it open, saying why in the console and in the title; on
# a German layout the key labelled Y answers; a save past `ulimit -f` fails
# and the program goes on.
# SIGTERM, SIGINT and SIGHUP end it at once, the file untouched, with status
# 128 + the signal's number.
#
# Usage: window_close_test.sh TERVOK WINDOW_CHECK MODEL BOUND_MS
# BOUND_MS: how long after a close, an answer or a signal the program may
# still run, as a guard against a process that lingers (it takes a few tens
# of milliseconds; the figures are printed).
# Exit status 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or openbox).
set -euo pipefail

tervok=$1 check=$2 model=$3 bound=$4
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=virtual_display.sh
source "$here/virtual_display.sh"
require_tools Xvfb xdotool openbox setxkbmap

work=$(mktemp -d "${TMPDIR:-/tmp}/tervok-close-XXXXXX")
xvfb_pid="" wm_pid="" tervok_pid="" acted=0

cleanup() {
  stop_processes "$tervok_pid" "$wm_pid" "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# To standard error: it may be called inside $(...).
fail() {
  {
    echo "FAILED: $*"
    for out in "$work"/*.out; do
      [ -s "$out" ] && sed "s|^|  $(basename "$out" .out): |" "$out"
    done
  } >&2
  exit 1
}

# Under the sanitizers, leaks are reported except those of the system's
# libraries behind SDL.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/system_library_leaks.supp"
cd "$work"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts tervok on a fresh copy of the model, as NAME.mdl (or DIR/NAME.mdl).
start() { # FILE [VIDEODRIVER]
  mkdir -p "$(dirname "$1")"
  cp "$model" "$1"
  SDL_VIDEODRIVER=${2:-x11} timeout 120 "$tervok" "$1" </dev/null >"$(basename "$1" .mdl).out" 2>&1 &
  tervok_pid=$!
}

# Does what ends the program, noting when.
act() { # COMMAND...
  acted=$(now_ms)
  "$@"
}

# Waits for the program to end, at most the bound after the last act, and
# checks its status.
ended_with() { # STATUS WHAT
  local status=0
  while kill -0 "$tervok_pid" 2>/dev/null; do
    (($(now_ms) - acted < bound)) || fail "$2: tervok still runs $bound ms later"
    sleep 0.005
  done
  wait "$tervok_pid" || status=$?
  tervok_pid=""
  echo "$2: ended $(($(now_ms) - acted)) ms later, status $status"
  [ "$status" -eq "$1" ] || fail "$2: status $status, not $1"
}

still_runs() { # WHAT
  sleep 0.5
  kill -0 "$tervok_pid" 2>/dev/null || fail "$1: tervok ended instead of asking"
}

untouched() { # FILE WHAT
  cmp -s "$1" "$model" || fail "$2: the file was changed"
}

# ---- The system's signals, under SDL's dummy video driver.
signal_number() { kill -l "$1"; }
for signal in TERM INT HUP; do
  start "signal-$signal.mdl" dummy
  for _ in $(seq 100); do
    grep -qs '^Loaded ' "signal-$signal.out" && break
    sleep 0.05
  done
  sleep 0.3 # the window is open
  act kill "-$signal" "$tervok_pid"
  ended_with $((128 + $(signal_number "$signal"))) "SIG$signal"
  untouched "signal-$signal.mdl" "SIG$signal"
done

# ---- A virtual display of its own, with a window manager of its own
# configuration.
start_virtual_display "$work" >xvfb.out || fail "Xvfb did not start: $(cat xvfb.out)"
HOME=$work timeout 170 openbox --config-file /etc/xdg/openbox/rc.xml >openbox.log 2>&1 &
wm_pid=$!
echo "virtual display $DISPLAY, Openbox"

x() { timeout 10 xdotool "$@"; }

# The window of the program just started, managed and given the keyboard.
window_of() { # FILE
  local pattern wid
  pattern="^tervok - $(printf '%s' "$1" | sed 's/[.]/\\./g')"
  wid=$(timeout 20 xdotool search --sync --name "$pattern" | head -n 1) || fail "no window for $1"
  [ -n "$wid" ] || fail "no window for $1"
  # Openbox may still be starting: it activates the window once it manages it.
  for _ in $(seq 50); do
    x windowactivate --sync "$wid" >/dev/null 2>&1 && break
    sleep 0.1
  done
  echo "$wid"
}

title_is() { # WID PATTERN WHAT
  for _ in $(seq 50); do
    x getwindowname "$1" | grep -Eq "$2" && return 0
    sleep 0.1
  done
  fail "$3: the title is \"$(x getwindowname "$1")\", not /$2/"
}

# A stroke across the skin; the title's unsaved mark comes on.
paint() { # WID
  local width height at
  read -r width height < <(x getwindowgeometry --shell "$1" |
    awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w, h }')
  at=$("$check" point "$width" "$height" 10 10) || fail "no window position"
  # shellcheck disable=SC2086 # two numbers
  x mousemove --window "$1" $at
  sleep 0.2
  x mousedown 1
  sleep 0.2
  at=$("$check" point "$width" "$height" 60 40) || fail "no window position"
  # shellcheck disable=SC2086
  x mousemove --window "$1" $at
  sleep 0.2
  x mouseup 1
  title_is "$1" '\*$' "after a stroke"
}

close_window() { x key alt+F4; }

start close-yes.mdl
wid=$(window_of close-yes.mdl)
paint "$wid"
close_window
still_runs "a close with a stroke unsaved"
act x key y
ended_with 0 "close, then Y"
cmp -s close-yes.mdl "$model" && fail "close, then Y: nothing was saved"
grep -qx "Saved close-yes.mdl" close-yes.out || fail "close, then Y: no \"Saved\" line"

start close-no.mdl
wid=$(window_of close-no.mdl)
paint "$wid"
close_window
still_runs "a close with a stroke unsaved"
act x key n
ended_with 0 "close, then N"
untouched close-no.mdl "close, then N"

start close-twice.mdl
wid=$(window_of close-twice.mdl)
paint "$wid"
close_window
still_runs "a close with a stroke unsaved"
act close_window
ended_with 0 "close, then close again"
untouched close-twice.mdl "close, then close again"

start close-clean.mdl
wid=$(window_of close-clean.mdl)
sleep 0.3
act close_window
ended_with 0 "a close with nothing unsaved"
untouched close-clean.mdl "a close with nothing unsaved"

start sigterm.mdl
wid=$(window_of sigterm.mdl)
paint "$wid"
act kill -TERM "$tervok_pid"
ended_with 143 "SIGTERM in the window"
untouched sigterm.mdl "SIGTERM in the window"

# On a German layout the key labelled Y, where a US keyboard has Z, answers
# the question, and the key labelled Z does not.
setxkbmap de || fail "no German layout"
start german.mdl
wid=$(window_of german.mdl)
paint "$wid"
close_window
still_runs "a close with a stroke unsaved"
x key z
still_runs "the key labelled Z"
act x key y
ended_with 0 "the key labelled Y on a German layout"
cmp -s german.mdl "$model" && fail "the key labelled Y on a German layout: nothing was saved"
setxkbmap us

# The model's folder is taken away while it runs: the save on the way out
# fails, and the program stays open and says why.
start gone/failed.mdl
wid=$(window_of gone/failed.mdl)
paint "$wid"
rm -rf gone
close_window
still_runs "a close with a stroke unsaved"
x key y
still_runs "a failed save on the way out"
title_is "$wid" '^tervok - gone/failed\.mdl\* - save failed: .+' "a failed save"
echo "title: $(x getwindowname "$wid")"
grep -A1 -x "Error saving file. gone/failed.mdl" failed.out | tail -n 1 | grep -q '^  .' ||
  fail "a failed save: the console has not both lines"
sed -n '/^Error saving/,+1p' failed.out
act x key Escape
ended_with 0 "Escape after a failed save"

# Under a limit on the size of the files it writes (ulimit -f) below the
# model's size, S then Y fails as a full disk does: the program says why and
# goes on, and nothing is left beside the model.
mkdir -p limited
cp "$model" limited/limited.mdl
(ulimit -f 8 && SDL_VIDEODRIVER=x11 exec timeout 120 "$tervok" limited/limited.mdl) \
  </dev/null >limited.out 2>&1 &
tervok_pid=$!
wid=$(window_of limited/limited.mdl)
paint "$wid"
x key s
sleep 0.3
x key y
still_runs "a save past the limit on file sizes"
title_is "$wid" ' - save failed: .*File too large$' "a save past the limit on file sizes"
grep -A1 -x "Error saving file. limited/limited.mdl" limited.out | grep -q 'File too large$' ||
  fail "a save past the limit on file sizes: the console does not say why"
[ "$(ls -A limited)" = limited.mdl ] || fail "left beside the model: $(ls -A limited)"
untouched limited/limited.mdl "a save past the limit on file sizes"
act x key Escape
ended_with 0 "Escape after a save past the limit on file sizes"
echo "PASSED"
