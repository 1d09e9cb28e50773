#!/usr/bin/env bash
# Installs the socket.io test server into DEST with `npm ci` from the committed lock file;
# skipped when DEST already holds an install of the same lock file.
set -euo pipefail
src=$(cd "$(dirname "$0")" && pwd)
dest=${1:?usage: install.sh DEST}
mkdir -p "$dest"
cp "$src/package.json" "$src/package-lock.json" "$src/server.js" "$dest/"
stamp="$dest/node_modules/.installed-lock"
if [ -f "$stamp" ] && cmp -s "$stamp" "$src/package-lock.json"; then
  exit 0
fi
command -v npm >/dev/null || { echo "npm is missing: run scripts/deps.sh" >&2; exit 1; }
(cd "$dest" && npm ci --no-audit --no-fund --loglevel=error)
cp "$src/package-lock.json" "$stamp"
