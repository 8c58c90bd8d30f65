#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-style.sh
scripts/build.sh build-tests
ctest --test-dir build-tests --output-on-failure -j"$(nproc)"
