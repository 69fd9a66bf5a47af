#!/usr/bin/env bash
# Sets up, builds every tree and runs every test: native unit tests, then the Windows and GUI
# tests of both Windows trees under Wine (each tree with its own private prefix).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" native i686 x86_64
rc=0
for t in native i686 x86_64; do
  echo "== testing $t"
  ctest --test-dir "$root/build/$t" --output-on-failure --no-tests=error -j4 || rc=1
done
[ $rc -eq 0 ] && echo "all tests passed" || echo "some tests FAILED"
exit $rc
