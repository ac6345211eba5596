#!/usr/bin/env bash
# Installs, from Debian's packages, what tervok needs: scripts/install-deps.sh SET
#   run   to build the programs and run them (scripts/run-sample.sh)
#   test  that and everything the test suite uses (scripts/test.sh)
# Packages already present are not fetched again.
set -euo pipefail

set_name=${1:-}
# Building and running: the compiler and build tools, SDL2 and libpng.
packages=(cmake ninja-build g++ libsdl2-dev libpng-dev)
case $set_name in
  run) ;;
  test)
    packages+=(
      pkg-config python3
      libgtest-dev libgmock-dev libbenchmark-dev
      # The window tests: a virtual display, a pointer and keys, the windows'
      # list and screenshots; a window manager, which closes a window as a
      # user asks it to (Alt+F4).
      xvfb xdotool x11-utils imagemagick openbox
      # The fuzzer, the clang build of the tests and clang-tidy.
      clang-14 libclang-rt-14-dev clang-tidy-14
      # The program in a web browser, and its test in a real headless browser.
      emscripten chromium chromium-driver python3-selenium
      # The manual pages, the desktop entry and its MIME type checked; the
      # Debian package made and installed into a fresh Debian root; libpng and
      # zlib for the page, from Debian's sources (apt-get source unpacks with
      # dpkg-source).
      man-db groff-base desktop-file-utils shared-mime-info dpkg-dev debootstrap
      # The package judged as Debian judges it, and its software centres' listing.
      lintian appstream
    ) ;;
  *)
    echo "Usage: scripts/install-deps.sh run|test (what building and running need, or the tests too)" >&2
    exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  # apt must not stop to ask anything: the setting has to reach it through sudo.
  if [ "$(id -u)" -eq 0 ]; then
    as_root=(env DEBIAN_FRONTEND=noninteractive)
  elif command -v sudo >/dev/null; then
    as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
  else
    echo "Cannot install ${missing[*]}: not root and no sudo; as root, run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
