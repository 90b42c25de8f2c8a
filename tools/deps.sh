#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need.
# Usage: tools/deps.sh [build|test|data|package|bench]   (default: build)
set -euo pipefail

build_pkgs=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  libjpeg62-turbo-dev libsdl2-mixer-dev libcurl4-openssl-dev libxcb1-dev fonts-dejavu-core fonts-liberation)
test_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 python3 python3-pefile xvfb
  libxcb-damage0-dev qt6-base-private-dev at-spi2-core dbus-daemon python3-gi python3-pyatspi xdotool
  weston qt6-wayland)
# Making and checking the Debian package and the installed tree (the tests do too);
# devscripts for hardening-check.
package_pkgs=(dpkg-dev desktop-file-utils appstream lintian devscripts)
# Measuring by hand (bench/startup, bench/hostile, bench/sound, bench/wayland): a
# private X server, keys, file traces, screenshots, a window manager, a private
# network, a private sound server with a recorder of what it plays, a Wayland
# compositor with Xwayland.
bench_pkgs=(xvfb xdotool x11-utils x11-xkb-utils strace imagemagick openbox libxcb1-dev libxcb-damage0-dev
  iproute2 util-linux pulseaudio pulseaudio-utils weston xwayland qt6-wayland)
data_pkgs=(espeak-ng sox python3-pil fonts-dejavu-extra binutils-mingw-w64-i686 hunspell-ru
  mueller7-dict fortunes-ru mythes-ru apertium-rus-ukr lttoolbox lttoolbox-dev scowl wordnet-base)

case "${1:-build}" in
  build) wanted=("${build_pkgs[@]}") ;;
  test) wanted=("${build_pkgs[@]}" "${test_pkgs[@]}" "${package_pkgs[@]}") ;;
  package) wanted=("${build_pkgs[@]}" "${package_pkgs[@]}") ;;
  data) wanted=("${build_pkgs[@]}" "${data_pkgs[@]}") ;;
  bench) wanted=("${build_pkgs[@]}" "${test_pkgs[@]}" "${bench_pkgs[@]}") ;;
  *) echo "usage: $0 [build|test|data|package|bench]" >&2; exit 64 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
