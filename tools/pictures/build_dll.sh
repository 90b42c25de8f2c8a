#!/usr/bin/env bash
# Draws the twelve hangman stages and packs them into data/brinmor.dll, a 32-bit
# resource-only PE library holding them as RCDATA 1 ... 12.
# Needs: python3-pil, binutils-mingw-w64-i686 (tools/deps.sh data).
# Usage: tools/pictures/build_dll.sh [OUTPUT.dll]   (default: data/brinmor.dll)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/data/brinmor.dll}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$here/draw_hangman.py" "$work"

{
  echo "/* Hangman stages: resource n is the picture of stage n. */"
  for n in $(seq 1 12); do
    printf '%d RCDATA "stage%02d.jpg"\n' "$n" "$n"
  done
} > "$work/brinmor.rc"

(cd "$work" &&
  i686-w64-mingw32-windres --preprocessor=cpp -i brinmor.rc -O coff -o brinmor.res.o &&
  i686-w64-mingw32-ld --dll -s -e 0 --no-insert-timestamp -o brinmor.dll brinmor.res.o)

mkdir -p "$(dirname "$out")"
cp "$work/brinmor.dll" "$out"
chmod 644 "$out"
echo "wrote $out"
