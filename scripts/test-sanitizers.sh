#!/usr/bin/env bash
# Builds the core, the command line and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in a folder of their own (default: build-sanitizers) and runs the
# tests. The first report of either stops the program that made it, so its test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-sanitizers}"
sanitizers="-fsanitize=address,undefined"
# -O1 keeps the build and the tests quick and the reports' stacks exact; asserts stay on. Line
# tables (-g1) are all the reports' stacks need.
flags="$sanitizers -fno-sanitize-recover=all -fno-omit-frame-pointer -O1"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
  -DVK_BUILD_APP=OFF -DVK_BUILD_BENCH=OFF -DVK_BUILD_TESTS=ON >/dev/null
cmake --build "$dir" -j"$(nproc)"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
