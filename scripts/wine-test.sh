#!/usr/bin/env bash
# Runs a Windows program under Wine the way the tests need it.
#   wine-test.sh --up   PREFIX             make the private prefix and its virtual display
#   wine-test.sh --down PREFIX             end the prefix's wineserver and its display
#   wine-test.sh --win  PREFIX EXE [ARGS]  run a test exe (real files)
#   wine-test.sh --gui  PREFIX EXE [ARGS]  the same, for tests that show windows
#   wine-test.sh --run  PREFIX EXE [ARGS]  run any exe (benchmarks): the caller's display, if any
# As root, Wine runs as the unprivileged user "tamro": root could write to read-only files,
# which Windows refuses and the tests rely on.
set -uo pipefail
mode=$1; prefix=$(realpath -m "$2"); shift 2

home=$(dirname "$prefix")
if [ "$(id -u)" -eq 0 ]; then
  if ! id tamro >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin tamro || exit 1
  fi
  # The user must reach the prefix: a tree under a closed folder (a clone in /root, say) gets
  # its prefix in a folder of the user's own instead, named after the tree.
  if ! runuser -u tamro -- test -x "$(dirname "$home")" 2>/dev/null; then
    home=/tmp/tamro-wine-$(printf %s "$prefix" | md5sum | cut -c1-12)
    prefix=$home/prefix
  fi
fi

export WINEPREFIX=$prefix
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LANG=${TAMRO_LANG:-ru_RU.UTF-8}
export LC_ALL=$LANG
export TZ=${TZ:-Europe/Berlin}

RUNAS=()
if [ "$(id -u)" -eq 0 ]; then
  user=tamro
  RUNAS=(runuser -u "$user" -- env WINEPREFIX="$WINEPREFIX" WINEARCH="$WINEARCH" WINEDEBUG="$WINEDEBUG"
         WINEDLLOVERRIDES="$WINEDLLOVERRIDES" LANG="$LANG" LC_ALL="$LC_ALL" TZ="$TZ" HOME="$home"
         ${DISPLAY:+DISPLAY=$DISPLAY} ${TAMRO_TEST_ARGS:+TAMRO_TEST_ARGS=$TAMRO_TEST_ARGS})
else
  export HOME=$home
fi

# One virtual display for every run in the prefix: Wine binds its desktop to the display of the
# first program that starts with the wineserver, so all of them must share one that stays up.
displayfile=$home/display
start_display() {
  local fdfile; fdfile=$(mktemp)
  setsid Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -ac >"$fdfile" 2>/dev/null </dev/null &
  echo $! >"$home/xvfb.pid"
  for _ in $(seq 200); do [ -s "$fdfile" ] && break; sleep 0.05; done
  head -n1 "$fdfile" >"$displayfile"; rm -f "$fdfile"
  [ -s "$displayfile" ] || { echo "Xvfb did not start" >&2; return 1; }
}
display_alive() {
  [ -s "$displayfile" ] && [ -f "$home/xvfb.pid" ] && kill -0 "$(cat "$home/xvfb.pid")" 2>/dev/null
}

case $mode in
  --up)
    # The shell's Recycle Bin is the desktop's trash under the home's .local/share; without that
    # folder Wine deletes for good.
    mkdir -p "$prefix" "$home/.local/share"
    [ "$(id -u)" -eq 0 ] && chown -R tamro: "$home"
    if [ ! -f "$prefix/system.reg" ]; then
      "${RUNAS[@]}" wineboot -i >/dev/null 2>&1
      # A crashing test must end, not wait for someone to close the crash dialog.
      "${RUNAS[@]}" wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
      "${RUNAS[@]}" wineserver -w
    fi
    test -f "$prefix/system.reg" || { echo "could not create the Wine prefix $prefix" >&2; exit 1; }
    # There is no window manager on the virtual display: Wine places, maximises and activates
    # the windows itself, as Windows does, instead of waiting for a manager that never answers.
    if ! grep -q '"Managed"="N"' "$prefix/user.reg" 2>/dev/null; then
      "${RUNAS[@]}" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
      "${RUNAS[@]}" wineserver -w
    fi
    "${RUNAS[@]}" wineserver -k 2>/dev/null
    display_alive || start_display || exit 1
    exit 0;;
  --down)
    "${RUNAS[@]}" wineserver -k 2>/dev/null
    [ -f "$home/xvfb.pid" ] && kill "$(cat "$home/xvfb.pid")" 2>/dev/null
    rm -f "$home/xvfb.pid" "$displayfile"
    exit 0;;
esac

exe=$1; shift
# The unprivileged user may not reach the build folder (a clone under /root, say): stage a copy.
if [ ${#RUNAS[@]} -gt 0 ] && ! runuser -u tamro -- test -r "$exe"; then
  stage=$home/stage/$(basename "$(dirname "$exe")")
  mkdir -p "$stage" && cp -f "$exe" "$stage/" && chown -R tamro: "$home/stage"
  exe=$stage/$(basename "$exe")
fi

# Tests always use the prefix's display; other programs use the caller's, or else that one.
if [ "$mode" != --run ] || [ -z "${DISPLAY:-}" ]; then
  display_alive || start_display || exit 1
  export DISPLAY=:$(cat "$displayfile")
  [ ${#RUNAS[@]} -gt 0 ] && RUNAS+=(DISPLAY=$DISPLAY)
fi

out=$(mktemp)
"${RUNAS[@]}" wine "$exe" "$@" 2>&1 | tee "$out"
rc=${PIPESTATUS[0]}
if [ "$mode" != --run ] && [ "$rc" -eq 0 ]; then
  # A test exe that ran no test is a failure, not a pass.
  if ! grep -Eq '^\[  PASSED  \] [1-9][0-9]* test' "$out"; then
    echo "no test ran in $exe" >&2; rc=1
  fi
fi
rm -f "$out"
exit "$rc"
