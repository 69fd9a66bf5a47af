#!/usr/bin/env bash
# Configures and builds the trees: native (portable code and its unit tests, sanitizers on),
# i686 (the shipped 32-bit Tamro.exe and its Windows tests) and x86_64 (the same, 64-bit).
#   build.sh [native|i686|x86_64 ...]   default: all three
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
trees=("$@"); [ ${#trees[@]} -gt 0 ] || trees=(native i686 x86_64)
jobs=$(nproc)
for t in "${trees[@]}"; do
  b=$root/build/$t
  case $t in
    native) tc=();;
    i686|x86_64) tc=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$t.cmake");;
    *) echo "unknown tree: $t" >&2; exit 2;;
  esac
  if [ ! -f "$b/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$b" "${tc[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  echo "== building $t"
  # Progress lines are dropped; a failed build stops the script (pipefail).
  cmake --build "$b" -j"$jobs" 2>&1 | { grep -Ev '^\[ *[0-9]+%\]|^-- ' || true; }
done
