#!/usr/bin/env bash
# Builds the 32-bit tree and runs every benchmark under Wine on a virtual display.
#   bench.sh [ARGS]   ARGS go to each benchmark
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" i686
tree=$root/build/i686
# A prefix of its own: ending it afterwards must not end a test run in the tests' prefix.
prefix=$tree/wine/bench/prefix
"$root/scripts/wine-test.sh" --up "$prefix"

# The benchmarks show real windows, on the prefix's virtual display (made by --up).
trap '"$root/scripts/wine-test.sh" --down "$prefix"' EXIT
unset DISPLAY

rc=0
for exe in "$tree"/bench/*.exe; do
  echo "== $(basename "$exe")"
  "$root/scripts/wine-test.sh" --run "$prefix" "$exe" "$@" || rc=1
done
exit $rc
