#!/usr/bin/env bash
# The game on a Wayland desktop scaled to 200 %, drawn twice: as an X11 client
# through Xwayland (which the compositor enlarges) and natively through Qt's
# Wayland platform. Each time a classic game is started, a few letters typed,
# and the masked word with the letter keyboard cut out of a screenshot.
#   bench/wayland/sharpness.sh [GAME] [OUT_DIR]
# GAME defaults to build-test/bin/brinmor, OUT_DIR to docs/screenshots; writes
# wayland-native.png and wayland-xwayland.png there. Everything runs on a
# private Xvfb holding a private weston (its X11 back-end, CPU renderer) with
# a runtime folder and home of its own. `tools/deps.sh bench` installs what it uses.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=$(realpath "${1:-$here/../../build-test/bin/brinmor}")
out=$(realpath "${2:-$here/../../docs/screenshots}")
[ -x "$game" ] || { echo "no game at $game" >&2; exit 1; }

tmp=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  sleep 0.5
  rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -m 700 "$tmp/run"
mkdir "$tmp/home"

# The X server that shows weston's output; keys go through it in the Russian layout.
exec 3>"$tmp/xvfb.number"
Xvfb -displayfd 3 -screen 0 1800x1400x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$tmp/xvfb.number" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$tmp/xvfb.number")"

printf '[keyboard]\nkeymap_layout=ru\n[shell]\npanel-position=none\n' >"$tmp/weston.ini"
XDG_RUNTIME_DIR=$tmp/run HOME=$tmp/home weston --backend=x11-backend.so --use-pixman --width=800 --height=650 \
  --scale=2 --socket=brinmor-sharpness --xwayland --config="$tmp/weston.ini" --log="$tmp/weston.log" \
  >/dev/null 2>&1 &
pids+=($!)
xwayland=""
for _ in $(seq 100); do
  xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$tmp/weston.log" 2>/dev/null | head -1)
  [ -n "$xwayland" ] && [ -S "$tmp/run/brinmor-sharpness" ] && break
  sleep 0.1
done
[ -n "$xwayland" ] || { echo "weston did not start:" >&2; cat "$tmp/weston.log" >&2; exit 1; }
# Weston has its Russian keymap; with the same one here, xdotool finds the
# Cyrillic letters on the keys that weston reads them from.
setxkbmap ru

# shoot NAME ENV...: the game with a fresh home in the session ENV describes.
shoot() {
  local name=$1
  shift
  rm -rf "$tmp/home/game"
  mkdir -p "$tmp/home/game"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$tmp/home/game" XDG_RUNTIME_DIR="$tmp/run" \
    XDG_CONFIG_HOME="$tmp/home/game/.config" XDG_DATA_HOME="$tmp/home/game/.local/share" "$@" "$game" \
    >"$tmp/$name.log" 2>&1 &
  local app=$!
  sleep 4
  # A pointer that has moved over the desktop lets the new window keep the keyboard.
  for p in "800 700" "810 710"; do xdotool mousemove $p; sleep 0.2; done
  xdotool key F2
  sleep 1
  for k in Cyrillic_o Cyrillic_a Cyrillic_ie Cyrillic_i Cyrillic_er Cyrillic_en Cyrillic_te Cyrillic_u; do
    xdotool key "$k"
    sleep 0.5
  done
  sleep 0.5
  import -window root "$tmp/$name-full.png"
  kill "$app"
  wait "$app" 2>/dev/null || true
  # The masked word is the only pure red on the screen: cut around it, the
  # keyboard below it included.
  local box
  box=$(convert "$tmp/$name-full.png" -fill black +opaque "#ff0000" -format "%@" info:)
  [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || { echo "$name: no masked word on the screen" >&2; exit 1; }
  local centre=$((BASH_REMATCH[3] + BASH_REMATCH[1] / 2)) top=${BASH_REMATCH[4]}
  convert "$tmp/$name-full.png" -crop "600x300+$((centre - 285))+$((top - 18))" +repage -strip "$out/$name.png"
  echo "saved $out/$name.png"
}

shoot wayland-xwayland DISPLAY="$xwayland" XDG_SESSION_TYPE=x11
# Both displays, as a Wayland session has them: the game takes Wayland.
shoot wayland-native WAYLAND_DISPLAY=brinmor-sharpness DISPLAY="$xwayland" XDG_SESSION_TYPE=wayland
