#!/bin/sh
# The windowed program's idle figures under a virtual X display: the time from
# launch to the first frame on screen, and the CPU it uses over 10 seconds in
# each of three views: idle (no input), spinning at the start view, and the
# close-up wireframe (F2, '-' held to the nearest depth, a slow spin). Needs
# Xvfb, xdotool and python3.
#
#   bench/measure_idle.sh [path/to/tervok] [model.mdl] [seconds]
#
# With FOLLOW=1 the program follows the copy's skin exported as a PNG
# (tervok --follow PNG, tervok-skin beside tervok exporting it), unchanged
# during the run: the cost of its looks at the file.
#
# The model is copied first, so the original is never touched. A display :97
# is started for the run unless one is already there (DISPLAY_NUMBER chooses
# another number).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
program=${1:-$root/build/bin/tervok}
model=${2:-$root/samples/sample.mdl}
seconds=${3:-10}
number=${DISPLAY_NUMBER:-97}

[ -x "$program" ] || { echo "no program at $program (build the tervok target first)" >&2; exit 1; }

scratch=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

cp "$model" "$scratch/"
copy="$scratch/$(basename "$model")"
follow=""
if [ "${FOLLOW:-0}" = 1 ]; then
    "$(dirname "$program")/tervok-skin" export "$copy" "$scratch/skin.png" >/dev/null
    follow="$scratch/skin.png"
fi

export DISPLAY=":$number"
if ! xdotool getmouselocation >/dev/null 2>&1; then
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    server=$!
    tries=0
    until xdotool getmouselocation >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ "$tries" -lt 100 ] || { echo "Xvfb did not come up on :$number" >&2; exit 1; }
        sleep 0.05
    done
fi

# The first start of a program pays for reading it and its libraries from
# disk; the figure wanted is that of a program the system has seen before.
python3 "$here/idle_probe.py" "$program" "$copy" --seconds 1 ${follow:+--follow "$follow"} \
    >/dev/null 2>&1 || true

python3 "$here/idle_probe.py" "$program" "$copy" --seconds "$seconds" \
    ${server:+--server-pid "$server"} ${follow:+--follow "$follow"}
