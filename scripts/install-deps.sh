#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tesselo
# needs. Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev libgl-dev
  libmagick++-dev imagemagick
  zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  lld
  fonts-dejavu-core
  fonts-urw-base35
)
# The interface font: its letters take the room the forms give their
# captions (platform/gui/NamedFont.h).
packages+=(fonts-liberation2)
# The desktop entry and document types that cmake --install lays down, and
# the tools that check them.
packages+=(desktop-file-utils shared-mime-info)
# The program hands e-mail to the user's mail program through xdg-email.
packages+=(xdg-utils)
# Before Qt asks the printing service on the window's thread, the program
# asks CUPS itself on a thread of its own.
packages+=(libcups2-dev)
# Paste takes another program's picture over its own connection to the X
# display (xcb), and bench_responsiveness pings the window through one; the
# clipboard's watch hears of each new owner through XFixes.
packages+=(libxcb1-dev libxcb-xfixes0-dev)
# bench_responsiveness shows the program's window on a virtual display
# server, to see each command's stall as the display sees it; the clipboard
# transfer's tests run against a second X client on one.
packages+=(xvfb)
# The fuzz targets build with clang and libFuzzer (scripts/fuzz.sh asks).
if [ "${1:-}" = "fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
