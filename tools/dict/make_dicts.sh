#!/usr/bin/env bash
# Rebuilds the word lists in data/DIC from Debian's packages (tools/deps.sh
# data) and the npm package az (pinned in package-lock.json).
# Usage: tools/dict/make_dicts.sh [OUT_DIR]   (default: data/DIC)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-$root/data/DIC}"

"$root/tools/deps.sh" data
# Node may come from elsewhere than Debian; install Debian's only when absent.
command -v npm >/dev/null || apt-get install -y -q --no-install-recommends nodejs npm
[ -d "$here/node_modules/az" ] || (cd "$here" && npm ci --no-audit --no-fund)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Noun lemmas of the Russian side of apertium-rus-ukr, as their nominative singular.
echo '*<n><*>' | lt-paradigm -a /usr/share/apertium/apertium-rus-ukr/rus-ukr.automorf.bin |
  grep '<sg><nom>' | cut -d'<' -f1 | LC_ALL=C sort -u > "$work/apertium-nouns.txt"

APERTIUM_NOUNS="$work/apertium-nouns.txt" node "$here/build_ru.js" "$out"
node "$here/build_en.js" "$out"
