#!/bin/sh
# The page's CPU beside the window's, in one run on this machine: the window
# (tervok and its X server, under Xvfb, through measure_idle.sh) and the page
# (all of headless Chromium's processes less what a still page costs, through
# page/idle_probe.py), each idle and spinning on the same model. Needs what
# measure_idle.sh needs, and Chromium, chromium-driver and python3-selenium.
#
#   bench/measure_page_and_window.sh [build dir] [site dir] [seconds]
#
# The build dir holds bin/tervok (default build/), the site dir the page
# (default build-web/site).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build}
site=${2:-$root/build-web/site}
seconds=${3:-10}

[ -f "$site/index.html" ] || { echo "no page in $site (scripts/build-web.sh builds it)" >&2; exit 1; }

window=$(sh "$here/measure_idle.sh" "$build/bin/tervok" "$root/samples/sample.mdl" "$seconds")
page=$(/usr/bin/python3 "$here/page/idle_probe.py" "$site" "$seconds")

# "CPU idle:  0.50 % ..., X server 0.10 %" -> 0.60
window_cpu() {
    printf '%s\n' "$window" | awk -v view="$1" '
        index($0, "CPU " view ":") == 1 {
            split($0, parts, ":"); split(parts[2], own, " ");
            server = 0; if (match($0, /X server [0-9.]+/)) server = substr($0, RSTART + 9, RLENGTH - 9);
            printf "%.2f", own[1] + server }'
}
page_cpu() {
    printf '%s\n' "$page" | awk -v view="$1" '
        index($0, "CPU " view ":") == 1 { split($0, parts, ":"); split(parts[2], own, " ");
                                               printf "%.2f", own[1] }'
}

printf '%s\n\n%s\n\n' "$window" "$page"
printf '| sample, %s s | window (tervok + X server) | page (browser less a still page) | page / window |\n' "$seconds"
printf '|---|---|---|---|\n'
for view in idle spinning; do
    w=$(window_cpu "$view") p=$(page_cpu "page $view")
    printf '| %s | %s %% | %s %% | %s |\n' "$view" "$w" "$p" \
        "$(awk -v p="$p" -v w="$w" 'BEGIN { if (w > 0) printf "%.1f×", p / w; else print "-" }')"
done
# What the browser alone spends to show 70 such pictures a second, against
# the spinning window.
w=$(window_cpu spinning) f=$(page_cpu "canvas floor")
printf '| spinning: the browser'"'"'s floor (a bare canvas, 70 new pictures a second) | | %s %% | %s |\n' "$f" \
    "$(awk -v p="$f" -v w="$w" 'BEGIN { if (w > 0) printf "%.1f×", p / w; else print "-" }')"
