#!/usr/bin/env bash
# Builds Tamro (32-bit, as shipped) and starts it under Wine on the user's display. Without a
# display it starts a virtual one, saves a screenshot of the window and prints where it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" i686
exe=$root/build/i686/bin/Tamro.exe
prefix=$root/build/run/prefix
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$prefix"
if [ -n "${DISPLAY:-}" ]; then
  exec wine "$exe"
fi
shot=${TAMRO_SCREENSHOT:-$root/build/run/tamro.png}
fdfile=$(mktemp)
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp >"$fdfile" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wineserver -k 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$fdfile" ] && break; sleep 0.05; done
num=$(head -n1 "$fdfile"); rm -f "$fdfile"
[ -n "$num" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$num
[ -f "$prefix/system.reg" ] || { wineboot -i >/dev/null 2>&1; wineserver -w; }
wine "$exe" >/dev/null 2>&1 &
app=$!
for _ in $(seq 60); do
  sleep 1
  xwininfo -root -tree 2>/dev/null | grep -q '"Tamro"' && break
done
sleep 2
import -window root "$shot"
echo "No display: Tamro ran on a virtual one; screenshot saved to $shot"
kill $app 2>/dev/null || true
