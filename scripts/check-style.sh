#!/usr/bin/env bash
# House rules a machine can check: the core stays free of Qt, includes point down the layers
# only, and the code is clang-formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
if grep -rnE '#include *[<"]Q[A-Za-z]' src/core; then
  echo "src/core must not include Qt headers" >&2
  status=1
fi

# Layers, lowest first. A folder may include its own layer and those listed before it.
core_layers=(base ports i18n money store khata billing gst exports print lock cloud)
top_layers=(core platform documents ui app)
rank() {  # rank NAME LAYER...
  local name=$1 i=0
  shift
  for layer in "$@"; do
    [ "$layer" = "$name" ] && { echo $i; return; }
    i=$((i + 1))
  done
  echo -1
}
check_includes() {  # check_includes DIR PREFIX LAYER...
  local dir=$1 prefix=$2
  shift 2
  local folder own target file line
  for folder in "$dir"/*/; do
    folder=$(basename "$folder")
    own=$(rank "$folder" "$@")
    [ "$own" -ge 0 ] || continue
    while IFS=: read -r file line; do
      target=$(sed -E "s@.*#include \"$prefix([a-z_]+)/.*@\1@" <<<"$line")
      if [ "$(rank "$target" "$@")" -gt "$own" ]; then
        echo "$file: $folder may not include $prefix$target (a higher layer)" >&2
        status=1
      fi
    done < <(grep -rnoE "#include \"$prefix[a-z_]+/[^\"]+\"" "$dir/$folder" | cut -d: -f1,3)
  done
}
check_includes src/core core/ "${core_layers[@]}"
check_includes src "" "${top_layers[@]}"

files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h')
if ! clang-format --dry-run -Werror $files; then
  echo "Some files are not clang-formatted: run clang-format -i on them" >&2
  status=1
fi
exit $status
