# Sourced by the window tests: what they need from the machine, and a virtual
# display of their own.

# Exits with 77 (skipped), saying which, where a tool is missing.
require_tools() { # TOOL...
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (scripts/install-deps.sh test installs it)"
      exit 77
    fi
  done
}

# Starts Xvfb on a free display number, which it reports on fd 3, and exports
# DISPLAY; sets xvfb_pid. Like the programs under test, it cannot outlive the
# test even where the test is killed. Gives false, with Xvfb's log on
# standard output, where it does not start.
start_virtual_display() { # WORKDIR
  timeout 170 Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" \
    >"$1/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$1/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! [ -s "$1/display" ]; then
    cat "$1/xvfb.log"
    return 1
  fi
  DISPLAY=":$(head -n 1 "$1/display")"
  export DISPLAY
}

# Ends the processes still running of those given (empty ones passed over)
# and waits for them: a test's cleanup, before its folder goes.
stop_processes() { # PID...
  local pid
  for pid in "$@"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
}
