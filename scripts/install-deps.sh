#!/usr/bin/env bash
# Installs, from Debian's packages, everything tervok needs to build, run and test.
# Packages already present are not fetched again.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config python3
  libsdl2-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The window tests: a virtual display, a pointer and keys, and screenshots.
  xvfb xdotool imagemagick
  # The fuzzer.
  clang-14 libclang-rt-14-dev
  # The program in a web browser, and its test in a real headless browser.
  emscripten chromium chromium-driver python3-selenium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
