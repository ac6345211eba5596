#!/usr/bin/env bash
# The windowed program as a user drives it, on a virtual display: the pointer
# paints a stroke across the skin, picks a colour from the bar and paints a
# second stroke; U undoes that one; F2 switches to the wireframe and back; '-'
# held brings the model as near as it goes, F2 shows that in the wireframe; S
# then Y saves; Escape quits. Every input is also written, in the same order
# and at the same frame pixels, as a script for tervok-replay, which runs the
# same program without a window on another copy of the model. The two saved
# files must be the same, and the same as a replay of the first stroke alone;
# a screenshot of the window after the first stroke must show the frame the
# replay presents at that moment, pixel for pixel.
#
# Usage: window_session_test.sh TERVOK TERVOK_REPLAY WINDOW_CHECK MODEL OUTDIR
# OUTDIR keeps the screenshot and the replay's frames for a look.
# Exit status 0 passed, 1 failed, 77 skipped (no Xvfb, xdotool or import).
set -euo pipefail

tervok=$1 replay=$2 check=$3 model=$4 outdir=$5
here=$(cd "$(dirname "$0")" && pwd)

# shellcheck source=virtual_display.sh
source "$here/virtual_display.sh"
require_tools Xvfb xdotool import

work=$(mktemp -d "${TMPDIR:-/tmp}/tervok-window-XXXXXX")
xvfb_pid="" tervok_pid=""

cleanup() {
  if [ -n "$tervok_pid" ] && kill -0 "$tervok_pid" 2>/dev/null; then
    kill "$tervok_pid" 2>/dev/null || true
    wait "$tervok_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "FAILED: $*"
  if [ -s "$work/tervok.out" ]; then
    sed 's/^/  tervok: /' "$work/tervok.out"
  fi
  exit 1
}

# Every call to the display may wait; none may wait for ever.
x() { timeout 10 xdotool "$@"; }

# ---- A virtual display of its own.
start_virtual_display "$work" >"$work/xvfb.out" || fail "Xvfb did not start: $(cat "$work/xvfb.out")"
echo "virtual display $DISPLAY"

# ---- The program on a copy of the model.
cp "$model" "$work/original.mdl"
cp "$model" "$work/session.mdl"
cp "$model" "$work/replay.mdl"
cp "$model" "$work/first.mdl"
cd "$work"
# Under the sanitizers, leaks are reported except those of the system's
# libraries behind SDL.
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/system_library_leaks.supp" \
  SDL_VIDEODRIVER=x11 timeout 120 "$tervok" session.mdl >tervok.out 2>&1 </dev/null &
tervok_pid=$!
wid=$(timeout 20 xdotool search --sync --name '^tervok - session\.mdl' | head -n 1) ||
  fail "no window of tervok appeared"
[ -n "$wid" ] || fail "no window of tervok appeared"
read -r window_width window_height < <(x getwindowgeometry --shell "$wid" |
  awk -F= '$1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 } END { print w, h }')
echo "window $wid, ${window_width}x${window_height}"
x windowfocus --sync "$wid" || fail "cannot give the window the keyboard"

# ---- Inputs, each done in the window and written to the replay script.
script=$work/session.script
: >"$script"
pointer_x=160 pointer_y=100 buttons=0

# Long enough for the passes (70 a second) to see each input several times.
settle() {
  sleep 0.4
  echo "pass 5" >>"$script"
}
# The pointer to frame pixel (X, Y), at the centre of the pixel in the window.
move() {
  pointer_x=$1 pointer_y=$2
  local at
  at=$("$check" point "$window_width" "$window_height" "$1" "$2") ||
    fail "no window position for ($1, $2)"
  # shellcheck disable=SC2086 # two numbers
  x mousemove --window "$wid" $at
  echo "mouse $pointer_x $pointer_y $buttons" >>"$script"
  settle
}
left_button() { # down or up
  x "mouse$1" 1
  buttons=$([ "$1" = down ] && echo 1 || echo 0)
  echo "mouse $pointer_x $pointer_y $buttons" >>"$script"
  settle
}
# A quick tap: the press and the release come within one pass.
tap() { # KEYSYM MAKE
  x key "$1"
  printf 'key %d\npass\nkey %d\n' "$2" $(($2 + 128)) >>"$script"
  settle
}
# A key held down for a while, with the display's repeats.
hold() { # KEYSYM MAKE
  x keydown "$1"
  printf 'key %d\n' "$2" >>"$script"
  settle
  x keyup "$1"
  printf 'key %d\n' $(($2 + 128)) >>"$script"
  settle
}
# A key held until its repeats have saturated what it changes: '-' stops at
# the nearest depth after 62 passes, whatever comes after.
hold_to_the_end() { # KEYSYM MAKE
  x keydown "$1"
  printf 'key %d\n' "$2" >>"$script"
  sleep 1.5
  echo "pass 100" >>"$script"
  x keyup "$1"
  printf 'key %d\n' $(($2 + 128)) >>"$script"
  settle
}
stroke() { # X0 Y0 X1 Y1
  move "$1" "$2"
  left_button down
  move "$3" "$4"
  left_button up
}

# The window at rest, taken twice in case the first caught it between two
# pictures; the replay presents its frame at the same moment, to compare.
moments=()
screenshot() { # NAME
  timeout 20 import -window "$wid" "$1-window-1.png" || fail "no screenshot"
  sleep 0.3
  timeout 20 import -window "$wid" "$1-window-2.png" || fail "no screenshot"
  echo "shot $1-replay.png" >>"$script"
  moments+=("$1")
}

echo "mouse 160 100 0" >>"$script"
stroke 10 10 60 40
screenshot first-stroke
move 100 193 # over the colour bar: colour 100
left_button down
left_button up
stroke 20 50 110 5
tap u 22
screenshot undone
hold F2 60 # the wireframe
screenshot wireframe
tap F2 60 # and back
screenshot textured
# As near as the keys go, in the wireframe: edges run far outside the frame,
# and the window gets the changed rows in several rectangles.
hold_to_the_end minus 12
tap F2 60
screenshot close-up-wireframe
# S opens the question; Y answers it while it waits, so no pass comes between.
x key s
sleep 0.4
x keydown y
sleep 0.2
x keyup y
printf 'key 31\npass\nkey 159\nkey 21\nkey 149\n' >>"$script"
settle
x key Escape || true # the window may be gone before the key comes up
echo "key 1" >>"$script"
echo "pass" >>"$script"

for _ in $(seq 100); do
  kill -0 "$tervok_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$tervok_pid" 2>/dev/null && fail "tervok still runs 10 s after Escape"
status=0
wait "$tervok_pid" || status=$?
tervok_pid=""
[ "$status" -eq 0 ] || fail "tervok ended with status $status"
grep -qx "Saved session.mdl" tervok.out || fail "tervok did not say it saved"

# ---- The same inputs without a window, and the first stroke alone.
"$replay" replay.mdl "$script" >replay.out 2>&1 || fail "the replay failed: $(cat replay.out)"
cat >first.script <<'EOF'
mouse 10 10 0
pass
mouse 10 10 1
pass
mouse 60 40 1
pass
mouse 60 40 0
pass
key 31
pass
key 21
key 1
pass
EOF
"$replay" first.mdl first.script >first.out 2>&1 || fail "the first-stroke replay failed"
printf 'mouse 60 40 0\npass\nshot unpainted-replay.png\n' >before.script
cp original.mdl before.mdl
"$replay" before.mdl before.script >before.out 2>&1 || fail "the unpainted replay failed"

mkdir -p "$outdir"
rm -f "$outdir"/*.png "$outdir/session.script"
cp ./*.png session.script "$outdir/"

cmp -s session.mdl original.mdl && fail "the saved file is the original"
cmp -s session.mdl replay.mdl || fail "the window's save differs from the replay's"
cmp -s session.mdl first.mdl || fail "the save holds more or less than the first stroke"

# The bytes that changed all lie in the first skin's pixels.
read -r width height < <(od -An -t d4 -j 52 -N 8 original.mdl)
last=$((88 + width * height))
read -r lowest highest < <(cmp -l original.mdl session.mdl |
  awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo, hi }')
# cmp counts bytes from 1.
if [ "$lowest" -le 88 ] || [ "$highest" -gt "$last" ]; then
  fail "bytes $lowest..$highest changed, outside the skin pixels 89..$last"
fi
echo "the save changed $(cmp -l original.mdl session.mdl | wc -l) skin bytes, as the replay did"

# After the first stroke it shows on the skin view and on the model.
"$check" differs unpainted-replay.png first-stroke-replay.png "$width" "$height" ||
  fail "the replay's frame does not show the stroke on both the skin and the model"
# At each moment the window shows what the replay shows, pixel for pixel.
for moment in "${moments[@]}"; do
  "$check" compare "$moment-window-1.png" "$moment-replay.png" >compare.out 2>&1 ||
    "$check" compare "$moment-window-2.png" "$moment-replay.png" >compare.out 2>&1 ||
    fail "$moment: the window did not show the replay's frame: $(cat compare.out)"
  echo "$moment: $(cat compare.out)"
done
echo "PASSED"
