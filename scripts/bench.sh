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

# The list benchmark shows a real window: give it a display of its own.
fdfile=$(mktemp)
Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -ac >"$fdfile" 2>/dev/null &
xpid=$!
trap 'kill $xpid 2>/dev/null; wait 2>/dev/null; "$root/scripts/wine-test.sh" --down "$prefix"' EXIT
for _ in $(seq 100); do [ -s "$fdfile" ] && break; sleep 0.05; done
num=$(head -n1 "$fdfile"); rm -f "$fdfile"
[ -n "$num" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$num

rc=0
for exe in "$tree"/bench/*.exe; do
  echo "== $(basename "$exe")"
  "$root/scripts/wine-test.sh" --run "$prefix" "$exe" "$@" || rc=1
done
exit $rc
