#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine (run as root).
set -euo pipefail
PKGS=(
  cmake ninja-build g++ lld ccache pkg-config
  qt6-base-dev qt6-websockets-dev libqt6sql6-sqlite
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  qt6-positioning-dev libqt6positioning6-plugins
  qt6-pdf-dev
  qcoro-qt6-dev qtkeychain-qt6-dev
  libsodium-dev libboost-dev rapidjson-dev libqrencode-dev libzbar-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-noto-color-emoji fonts-material-design-icons-iconfont
  qt6-translations-l10n
  ffmpeg
  qt6-image-formats-plugins
  valgrind
  # The screen-reader walk (tools/a11y_walk) and its test: a virtual screen, key presses, a
  # private session bus with the accessibility bus, and the reader's side of AT-SPI.
  xvfb xdotool dbus-daemon at-spi2-core python3-pyatspi
)
# The socket.io server the realtime tests run against. A Node.js that did not come from
# Debian (one that carries its own npm) is used as it is.
command -v node >/dev/null || PKGS+=(nodejs)
command -v npm >/dev/null || PKGS+=(npm)
# What the last full check saw: this list and the package database. When neither changed,
# nothing can be missing, and the thirty package look-ups are skipped.
stamp_dir="${XDG_CACHE_HOME:-$HOME/.cache}/corvelpay-deps"
current_stamp() { echo "$(printf '%s\n' "${PKGS[@]}" | sha1sum | cut -c1-40) $(stat -c %Y /var/lib/dpkg/status 2>/dev/null || echo 0)"; }
if [ -f "$stamp_dir/stamp" ] && [ "$(cat "$stamp_dir/stamp")" = "$(current_stamp)" ]; then exit 0; fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
mkdir -p "$stamp_dir"
# Read again after an install, which changes the package database.
current_stamp >"$stamp_dir/stamp"
