#!/usr/bin/env bash
# Installs everything the project needs on Debian 12 (bookworm): compiler, CMake, Qt, libraries,
# test tools and fonts. Safe to run again: it does nothing when all packages are there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev
  qt6-pdf-dev qt6-connectivity-dev qtkeychain-qt6-dev
  libsimdjson-dev nlohmann-json3-dev libsodium-dev libsqlite3-dev
  libcli11-dev libutf8proc-dev libqrencode-dev libzxing-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format xvfb xauth poppler-utils
  fonts-roboto fonts-noto-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Run as root or install sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
