#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/check-style.sh
# Tests need no debugger symbols; without them the test programs compile and link much quicker.
scripts/build.sh build-tests -DVK_BUILD_APP=ON -DVK_BUILD_TESTS=ON -DVK_BUILD_BENCH=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
ctest --test-dir build-tests --output-on-failure -j"$(nproc)"
