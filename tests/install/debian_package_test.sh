#!/usr/bin/env bash
# The Debian package as scripts/package.sh makes it (the programs alone,
# built in BUILD/package/ with Debian's flags): what lintian says of it, its
# Depends against dpkg-shlibdeps' own reading of the programs, its AppStream
# metainfo; then installed with its dependencies into a fresh Debian 12 root,
# run there, and removed without a trace. Needs root and debootstrap, and
# Debian's mirror the first time: the fresh root is kept in
# BUILD/debian-root/ as a tarball, with the packages apt fetched, so that
# later runs only unpack it.
# debian_package_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "SKIP: installing into a fresh Debian root needs root"; exit 77; }
for tool in debootstrap cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli; do
  command -v "$tool" >/dev/null ||
    { echo "SKIP: $tool is not installed (scripts/install-deps.sh test installs it)"; exit 77; }
done

# The mirror this machine's apt uses for Debian itself; else Debian's own.
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources \
  2>/dev/null | grep -Eo 'https?://[^ ]*/debian/?( |$)' | head -n 1 | tr -d ' ' || true)
mirror=${mirror:-http://deb.debian.org/debian}

cache=$build/debian-root
tarball=$cache/bookworm-minbase.tar.gz
archives=$cache/archives
mkdir -p "$cache" "$archives"

show() { echo "+ $*"; }
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive "$@"; }

root=$(mktemp -d "$cache/root.XXXXXX")
# A root that users other than root can enter: apt and man-db drop to theirs.
chmod 755 "$root"
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

status=0
fail() { echo "FAILED: $*"; status=1; }

echo "== The package"
# A maintainer of the test's own where the user has named none.
export DEBFULLNAME=${DEBFULLNAME:-"tervok package test"}
export DEBEMAIL=${DEBEMAIL:-"package-test@tervok.org"}
show scripts/package.sh BUILD/package
bash "$source_dir/scripts/package.sh" "$build/package" >"$cache/package.log" 2>&1 ||
  { cat "$cache/package.log"; exit 1; }
package=$(ls "$build"/package/packages/tervok_*.deb)
dpkg-deb --field "$package" Package Version Architecture Maintainer Depends

echo "== lintian"
show lintian -EvIL +pedantic "$(basename "$package")"
# Root is warned that lintian would rather not run as root; nothing else may be said.
lintian -EvIL +pedantic "$package" 2>&1 | grep -v '^running with root privileges' | tee "$cache/lintian" ||
  true
[ ! -s "$cache/lintian" ] || fail "lintian has $(wc -l <"$cache/lintian") lines to say of the package"

echo "== Depends, as dpkg-shlibdeps reads the programs"
# Unpacked where a Debian source tree builds the package tervok's files.
unpacked=$cache/unpacked
rm -rf "$unpacked" && mkdir -p "$unpacked/debian/tervok"
dpkg-deb -x "$package" "$unpacked/debian/tervok"
dpkg-deb -e "$package" "$unpacked/debian/tervok/DEBIAN"
printf 'Source: tervok\n\nPackage: tervok\nArchitecture: any\n' >"$unpacked/debian/control"
show dpkg-shlibdeps -O debian/tervok/usr/bin/*
(cd "$unpacked" && dpkg-shlibdeps -O debian/tervok/usr/bin/*) | sed 's/^shlibs:Depends=//' >"$cache/shlibs"
cat "$cache/shlibs"
[ "$(dpkg-deb --field "$package" Depends)" = "$(cat "$cache/shlibs")" ] ||
  fail "the package depends on $(dpkg-deb --field "$package" Depends)"

echo "== AppStream"
show appstreamcli validate-tree --no-net --pedantic PACKAGE
appstreamcli validate-tree --no-net --pedantic "$unpacked/debian/tervok" || fail "appstreamcli validate-tree"

echo "== A fresh Debian 12 root"
if [ ! -f "$tarball" ]; then
  # man-db to find the manual pages; shared-mime-info and desktop-file-utils
  # to register the type and the entry as a desktop's system does.
  show debootstrap --variant=minbase --include=man-db,shared-mime-info,desktop-file-utils \
    bookworm ROOT "$mirror"
  debootstrap --variant=minbase --include=man-db,shared-mime-info,desktop-file-utils \
    bookworm "$root" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    { tail -n 20 "$cache/debootstrap.log"; exit 1; }
  in_root apt-get update -qq
  in_root apt-get clean
  tar -C "$root" -czf "$tarball.partial" . && mv "$tarball.partial" "$tarball"
else
  show tar -xzf "${tarball#"$build/"}"
  tar -C "$root" -xzf "$tarball"
fi
chmod 755 "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
# Root in a container may be refused both: without chroot nothing can be
# tried; apt and dpkg do without /proc.
if ! chroot "$root" /bin/true 2>/dev/null; then
  echo "SKIP: this machine does not let root chroot into the fresh root"
  exit 77
fi
mount -t proc proc "$root/proc" 2>/dev/null || echo "(the root has no /proc: mounting is refused here)"
cp "$package" "$root/tmp/"
cp "$archives"/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
deb=/tmp/$(basename "$package")

echo "== Installed with its dependencies"
install_package() { in_root apt-get install -y -q --no-install-recommends "$deb"; }
show apt-get install -y --no-install-recommends "$deb"
# Lists older than the mirror's packages are brought up to date once.
if ! install_package >"$cache/install.log" 2>&1; then
  in_root apt-get update -qq
  install_package >"$cache/install.log" 2>&1 || { cat "$cache/install.log"; exit 1; }
fi
dependencies=$(sed -n 's/^Setting up \([^ :]*\).*/\1/p' "$cache/install.log" | grep -vx tervok || true)
echo "Setting up $(wc -w <<<"$dependencies") packages it depends on: $(tr '\n' ' ' <<<"$dependencies")"
grep -E '^(Setting up tervok|Processing triggers for) ' "$cache/install.log"
cp -n "$root"/var/cache/apt/archives/*.deb "$archives/" 2>/dev/null || true

show tervok --version
in_root tervok --version | tee "$cache/out" || fail "tervok --version"
grep -qx 'tervok [0-9.]*' "$cache/out" || fail "tervok --version says $(cat "$cache/out")"
show tervok-skin info /usr/share/tervok/sample.mdl
in_root tervok-skin info /usr/share/tervok/sample.mdl | tee "$cache/out" || fail "tervok-skin info"
grep -qx 'tervok:     opens' "$cache/out" || fail "tervok-skin info: tervok does not open the sample"
show tervok-replay /usr/share/tervok/sample.mdl SCRIPT '# pass, shot /tmp/sample.png'
printf 'pass\nshot /tmp/sample.png\n' >"$root/tmp/shot.script"
in_root tervok-replay /usr/share/tervok/sample.mdl /tmp/shot.script || fail "tervok-replay"
[ -s "$root/tmp/sample.png" ] || fail "tervok-replay wrote no picture"
show man -w tervok
in_root man -w tervok | tee "$cache/out" || fail "man -w tervok"
grep -qx '/usr/share/man/man1/tervok.1.gz' "$cache/out" || fail "man -w tervok: $(cat "$cache/out")"
show "grep model/x-mdl /usr/share/mime/types /usr/share/applications/mimeinfo.cache"
in_root grep -H 'model/x-mdl' /usr/share/mime/types /usr/share/applications/mimeinfo.cache ||
  fail "the MIME type or the desktop entry is not registered"

echo "== Removed"
files=$(dpkg-deb --fsys-tarfile "$package" | tar -t | sed 's|^\./|/|' | grep -v '/$')
show dpkg -r tervok
in_root dpkg -r tervok 2>&1 | grep -v '^(Reading database' || true
if in_root dpkg-query -W -f='${Status}\n' tervok 2>/dev/null | grep -q installed; then
  fail "dpkg still lists tervok: $(in_root dpkg-query -W -f='${Status}' tervok)"
fi
left=0
for file in $files; do
  if [ -e "$root$file" ] || [ -L "$root$file" ]; then
    echo "left behind: $file"
    left=1
  fi
done
for folder in /usr/share/tervok /usr/share/doc/tervok; do
  [ ! -e "$root$folder" ] || { echo "left behind: $folder"; left=1; }
done
[ $left -eq 0 ] || fail "files of the package are still there"
in_root grep -q 'model/x-mdl' /usr/share/mime/types /usr/share/applications/mimeinfo.cache &&
  fail "the MIME type or the desktop entry is still registered"
[ $status -eq 0 ] && echo "nothing of tervok is left ($(wc -w <<<"$files") files checked)"
exit $status
