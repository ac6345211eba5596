#!/usr/bin/env bash
# The PNG and zlib libraries for the WebAssembly build, from Debian's own
# sources: scripts/web-libs.sh [DIR] (DIR by default build-web/third_party).
#
# The native tools write PNG files with Debian's libpng and zlib; the page
# runs the same C++ and must write the same bytes, so it needs the same
# versions compiled with emcc. Emscripten's own ports would fetch other
# versions from the internet; Debian's source packages come from the mirror
# this machine already uses. The sources (the very version installed
# natively where the mirror still has it, else the newest of the same
# upstream release) and the built libraries are kept in DIR and reused.
#
# Leaves DIR/include (png.h, pngconf.h, pnglibconf.h, zlib.h, zconf.h) and
# DIR/lib (libpng16.a, libz.a). The machine's apt configuration is not
# touched: the source entries and their lists live in DIR/apt.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$here/build-web/third_party}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The upstream release of an installed Debian package ("1:1.2.13.dfsg-1" ->
# "1.2.13.dfsg"), and its whole version.
installed_version() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null; }
upstream_of() { local v=${1#*:}; echo "${v%-*}"; }

png_installed=$(installed_version libpng16-16)
zlib_installed=$(installed_version zlib1g)
if [ -z "$png_installed" ] || [ -z "$zlib_installed" ]; then
  echo "Cannot build the page's PNG libraries: libpng16-16 and zlib1g are not installed (scripts/install-deps.sh test installs them)" >&2
  exit 1
fi
stamp="$dir/versions"
wanted="libpng $(upstream_of "$png_installed") zlib $(upstream_of "$zlib_installed")"
if [ -f "$stamp" ] && [ -f "$dir/lib/libpng16.a" ] && [ -f "$dir/lib/libz.a" ] &&
   [ "$(head -1 "$stamp")" = "$wanted" ]; then
  exit 0
fi

# Debian's source entries for bookworm, on the mirror of the machine's own
# binary entries, in a list of their own.
apt_dir="$dir/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources \
           2>/dev/null | sed 's/#.*//' | grep -oE 'https?://[^ ]+/debian/?( |$)' | head -1 || true)
mirror=${mirror% }
mirror=${mirror:-http://deb.debian.org/debian}
mirror=${mirror%/}
cat >"$apt_dir/sources.list" <<EOF
deb-src $mirror bookworm main
deb-src $mirror bookworm-updates main
deb-src ${mirror%/debian}/debian-security bookworm-security main
EOF
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
  -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)"
)
echo "Fetching the sources of libpng and zlib from $mirror"
apt-get "${apt_options[@]}" -qq update

# Every version of a source package the mirror lists, the installed one
# first, then the others of the same upstream release from the newest down.
candidates() {
  local package=$1 installed=$2 upstream
  upstream=$(upstream_of "$installed")
  echo "$installed"
  apt-cache "${apt_options[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -u |
    while read -r v; do [ "$(upstream_of "$v")" = "$upstream" ] && echo "$v"; done |
    sort -r -V | grep -vxF "$installed" || true
}

# Unpacks (with Debian's patches applied) the first candidate the mirror
# still serves; prints the folder.
fetch() {
  local package=$1 installed=$2 v
  rm -rf "$dir/src/$package" && mkdir -p "$dir/src/$package"
  for v in $(candidates "$package" "$installed"); do
    if (cd "$dir/src/$package" && apt-get "${apt_options[@]}" -qq source "$package=$v" >/dev/null 2>&1); then
      [ "$v" = "$installed" ] || echo "  $package $installed is no longer on the mirror; using $v, the same upstream release" >&2
      find "$dir/src/$package" -mindepth 1 -maxdepth 1 -type d
      return 0
    fi
  done
  echo "Cannot fetch the source of $package $(upstream_of "$installed") from $mirror" >&2
  return 1
}

png_src=$(fetch libpng1.6 "$png_installed")
zlib_src=$(fetch zlib "$zlib_installed")

# Compiled as Debian compiles them, optimised; the output of the
# compressor does not depend on the flags.
build="$dir/obj"
rm -rf "$build" "$dir/lib" "$dir/include"
mkdir -p "$build/z" "$build/png" "$dir/lib" "$dir/include"
zlib_sources=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast
              inflate inftrees trees uncompr zutil)
png_sources=(png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset
             pngtrans pngwio pngwrite pngwtran pngwutil)
# Compiles the sources named in \$sources from SRC into OUT, side by side,
# with the flags given; fails if any does.
compile() {
  local src=$1 out=$2 pids=() s pid; shift 2
  for s in "${sources[@]}"; do
    emcc -O2 "$@" -c "$src/$s.c" -o "$out/$s.o" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
}
sources=("${zlib_sources[@]}")
compile "$zlib_src" "$build/z" -D_LARGEFILE64_SOURCE=1 -DHAVE_HIDDEN
cp "$zlib_src/zlib.h" "$zlib_src/zconf.h" "$dir/include/"
# The default build options, as libpng's configure makes them.
cp "$png_src/scripts/pnglibconf.h.prebuilt" "$dir/include/pnglibconf.h"
cp "$png_src/png.h" "$png_src/pngconf.h" "$dir/include/"
sources=("${png_sources[@]}")
compile "$png_src" "$build/png" -I"$dir/include"
emar rcs "$dir/lib/libz.a" "$build"/z/*.o
emar rcs "$dir/lib/libpng16.a" "$build"/png/*.o
rm -rf "$build"
printf '%s\n%s\n%s\n' "$wanted" "libpng source: $(basename "$png_src")" "zlib source: $(basename "$zlib_src")" >"$stamp"
echo "Built libpng and zlib for WebAssembly in $dir"
