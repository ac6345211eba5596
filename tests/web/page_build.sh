# Sourced by the tests of the WebAssembly build: `missing TOOL` skips (77),
# or fails where CI is set, since scripts/install-deps.sh test installs every
# tool there; `build_page SOURCE_DIR WEB_BUILD_DIR` builds the WebAssembly
# tree up to date in WEB_BUILD_DIR, one build at a time whichever tests ask.
missing() {
  echo "$1 is not installed (scripts/install-deps.sh test installs it)"
  if [ -n "${CI:-}" ]; then
    echo "FAILED: CI installs every tool this test needs"
    exit 1
  fi
  echo "SKIPPED"
  exit 77
}

build_page() {
  command -v emcmake >/dev/null || missing "Emscripten (emcmake)"
  mkdir -p "$2"
  exec 8>"$2/.build.lock"
  flock 8
  bash "$1/scripts/build-web.sh" "$2" >/dev/null
  flock -u 8
}
