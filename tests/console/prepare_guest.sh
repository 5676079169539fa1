#!/bin/sh
# Prepares the guest of the Linux console test in FOLDER: a Debian kernel
# (CONSOLE_TEST_KERNEL, or one unpacked there before, or Debian's current
# linux-image-*-amd64 fetched with apt-get download and unpacked with
# dpkg -x, not installed) as FOLDER/vmlinuz, and FOLDER/initramfs.gz: a
# static busybox, the init, the start-up program and the stand-in menu
# module in /course with the libraries they load, and the console's
# terminfo entry.
# Usage: prepare_guest.sh FOLDER INIT STARTUP MENU_MODULE
# Exits with 77, saying what is missing, when it cannot.
set -eu
folder=$1 init=$2 startup=$3 menu=$4
output=$folder/initramfs.gz
skip() {
  echo "SKIPPED: $*"
  exit 77
}
command -v qemu-system-x86_64 >/dev/null 2>&1 ||
  skip "no qemu-system-x86_64 (Debian: qemu-system-x86)"
mkdir -p "$folder"

kernel=${CONSOLE_TEST_KERNEL:-}
if [ -z "$kernel" ]; then
  set -- "$folder"/kernel/boot/vmlinuz-*
  kernel=$1
fi
if [ ! -f "$kernel" ]; then
  package=$(apt-cache depends linux-image-amd64 2>/dev/null |
    sed -n 's/^ *Depends: \(linux-image-[^ ]*\)$/\1/p' | head -n 1)
  [ -n "$package" ] || skip "no kernel package known to apt (linux-image-amd64)"
  rm -rf "$folder/kernel" "$folder"/*.deb
  (cd "$folder" && apt-get download -q "$package" >download.log 2>&1) ||
    skip "apt-get download $package failed: $(cat "$folder/download.log")"
  dpkg -x "$folder"/"$package"_*.deb "$folder/kernel"
  rm -f "$folder"/*.deb
  set -- "$folder"/kernel/boot/vmlinuz-*
  kernel=$1
fi
[ -f "$kernel" ] || skip "no kernel in $folder/kernel"
ln -sf "$kernel" "$folder/vmlinuz"

busybox=$(command -v busybox || true)
if [ -z "$busybox" ] || ldd "$busybox" >/dev/null 2>&1; then
  skip "no static busybox (Debian: busybox-static)"
fi
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/bin" "$root/course" "$root/proc" "$root/sys" "$root/dev" \
  "$root/tmp"
cp "$busybox" "$root/bin/busybox"
cp "$init" "$root/init"
chmod 755 "$root/init"
cp "$startup" "$root/course/startup"
cp "$menu" "$root/course/MENUDOS.TBC"
# The libraries and the loader, at the paths the programs name.
for program in "$startup" "$menu"; do
  ldd "$program" 2>/dev/null |
    sed -n 's/.*=> \(\/[^ ]*\).*/\1/p; s/^[[:space:]]*\(\/[^ ]*\) (.*/\1/p'
done | sort -u | while IFS= read -r library; do
  mkdir -p "$root$(dirname "$library")"
  cp -L "$library" "$root$library"
done
for terminfo in /lib/terminfo /usr/share/terminfo; do
  if [ -f "$terminfo/l/linux" ]; then
    mkdir -p "$root$terminfo/l"
    cp "$terminfo/l/linux" "$root$terminfo/l/linux"
  fi
done
(cd "$root" && find . | "$busybox" cpio -o -H newc -R 0:0 2>/dev/null) |
  gzip -1 >"$output"
