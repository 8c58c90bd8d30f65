#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vantro Kuvi.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DVK_BUILD_APP=ON -DVK_BUILD_TESTS=OFF -DVK_BUILD_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display here. Start the application on a virtual one with:"
  echo "  xvfb-run -a $(pwd)/build/vantro-kuvi"
  exit 1
fi
exec build/vantro-kuvi "$@"
