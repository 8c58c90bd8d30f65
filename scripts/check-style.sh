#!/usr/bin/env bash
# House rules a machine can check: the core stays free of Qt, and the code is clang-formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
if grep -rnE '#include *[<"]Q[A-Za-z]' src/core; then
  echo "src/core must not include Qt headers" >&2
  status=1
fi
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h')
if ! clang-format --dry-run -Werror $files; then
  echo "Some files are not clang-formatted: run clang-format -i on them" >&2
  status=1
fi
exit $status
