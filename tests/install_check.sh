#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR with prefix /usr and checks the tree:
# the executable finds its data where the install rules put it, and the desktop
# entry and AppStream metadata validate.
#   install_check.sh BUILD_DIR BINDIR DATA_FROM_BINDIR MODULES_FROM_BINDIR
# With "package" as the first argument, builds the Debian package instead and
# checks it: its dependencies, the hardening of every binary in it
# (hardening-check) and lintian:  install_check.sh package BUILD_DIR
set -euo pipefail

skip=77

# hardening_check BINARY BUILD_DIR: hardening-check's verdict. Control-flow
# protection is not asked for: Debian 12's C library start files carry no CET
# marking, so no program linked there passes it, whatever its own flags. A
# binary none of whose functions holds a buffer or a local whose address is
# taken gets no canary from -fstack-protector-strong, which hardening-check
# reads as no protection: that alone passes when every compile command of the
# build asked for the protector.
hardening_check() {
  local report
  if report=$(hardening-check --nocfprotection "$1"); then
    echo "$report"
    return 0
  fi
  echo "$report"
  local failed
  failed=$(grep ': no' <<<"$report" | grep -v '(ignored)' || true)
  if [ "$failed" = " Stack protected: no, not found!" ]; then
    local commands=$2/compile_commands.json
    local all guarded
    all=$(grep -c '"command"' "$commands" || true)
    guarded=$(grep -c '"command".*-fstack-protector-strong' "$commands" || true)
    if [ "$all" -gt 0 ] && [ "$all" = "$guarded" ]; then
      echo " (no function needs a canary; all $all compile commands ask for -fstack-protector-strong)"
      return 0
    fi
  fi
  return 1
}

if [ "$1" = package ]; then
  build=$2
  command -v lintian >/dev/null || { echo "lintian is not installed: skipped"; exit $skip; }
  command -v hardening-check >/dev/null || { echo "hardening-check (devscripts) is not installed: skipped"; exit $skip; }
  out=$build/package-check
  rm -rf "$out"
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >/dev/null
  deb=$(ls "$out"/brinmor_*.deb)
  dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || { echo "no shared-library dependencies in $deb"; exit 1; }
  dpkg-deb -f "$deb" Recommends | grep -qw 'qt6-wayland' || { echo "$deb does not recommend qt6-wayland"; exit 1; }

  status=0
  dpkg-deb -x "$deb" "$out/tree"
  checked=0
  while IFS= read -r -d '' f; do
    readelf -h "$f" >/dev/null 2>&1 || continue
    hardening_check "$f" "$build" || status=1
    checked=$((checked + 1))
  done < <(find "$out/tree" -type f -print0)
  # The executable and the sound and HTTP modules.
  [ "$checked" = 3 ] || { echo "$checked binaries in $deb, not 3"; status=1; }

  # Errors and warnings fail, and so does any hardening tag; the other
  # informational tags are listed only.
  report=$(lintian --fail-on error,warning --display-info "$deb") || { echo "$report"; exit 1; }
  [ -z "$report" ] || echo "$report"
  if grep -q 'hardening-' <<<"$report"; then
    status=1
  else
    echo "lintian: no error, warning or hardening tag for $(basename "$deb")"
  fi
  exit $status
fi

build=$1 bindir=$2 data_from_bindir=$3 modules_from_bindir=$4
dest=$build/install-check
rm -rf "$dest"
DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
root=$dest/usr
data=$root/$bindir/$data_from_bindir
modules=$root/$bindir/$modules_from_bindir

status=0
for f in "$root/$bindir/brinmor" "$data/brinmor.dll" "$data/brinmor.txt" "$data/mulpa.faq" "$data/DIC/7.dic" \
         "$data/Bog.wav" "$data/logo.gif" "$data/icons/brinmor-32.png" \
         "$modules/brinmor_sound.so" "$modules/brinmor_http.so" \
         "$root/share/applications/example.zemtak.brinmor.desktop" \
         "$root/share/metainfo/example.zemtak.brinmor.metainfo.xml" \
         "$root/share/icons/hicolor/48x48/apps/brinmor.png" \
         "$root/share/icons/hicolor/scalable/apps/brinmor.svg" \
         "$root/share/man/man6/brinmor.6.gz" "$root/share/doc/brinmor/copyright"; do
  [ -e "$f" ] || { echo "missing: ${f#"$dest"}"; status=1; }
done
[ -x "$root/$bindir/brinmor" ] || { echo "not executable: /usr/$bindir/brinmor"; status=1; }
# Nothing but game data beside the data: no build leftovers, no hidden files.
if find "$data" -name '.*' | grep -q .; then echo "hidden files in the data folder"; status=1; fi
grep -qx "Exec=/usr/$bindir/brinmor" "$root/share/applications/example.zemtak.brinmor.desktop" \
  || { echo "the desktop entry does not start /usr/$bindir/brinmor"; status=1; }

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/example.zemtak.brinmor.desktop" || status=1
else
  echo "desktop-file-validate is not installed: not checked"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$root/share/metainfo/example.zemtak.brinmor.metainfo.xml" >/dev/null \
    || { appstreamcli validate --no-net "$root/share/metainfo/example.zemtak.brinmor.metainfo.xml"; status=1; }
else
  echo "appstreamcli is not installed: not checked"
fi
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/share/man/man6/brinmor.6.gz" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || { echo "$warnings"; status=1; }
fi
exit $status
