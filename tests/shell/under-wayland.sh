#!/bin/sh
# Runs a command under a private Wayland compositor (weston, headless), as on a Wayland desktop:
# under-wayland.sh COMMAND [ARGS...]. Without weston it runs nothing and reports the test as
# skipped (exit 77).
command -v weston >/dev/null || { echo "no weston: skipped"; exit 77; }
runtime=$(mktemp -d)
. "$(dirname "$0")/../support/finish.sh"
trap 'finish "$compositor"; rm -rf "$runtime"' EXIT
trap 'exit 1' HUP INT TERM
export XDG_RUNTIME_DIR=$runtime
weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 >/dev/null 2>&1 &
compositor=$!
# The compositor takes connections once its socket is there.
i=0
until [ -S "$runtime/wayland-test" ]; do
  i=$((i + 1)); [ $i -gt 400 ] && { echo "weston did not start"; exit 1; }
  [ -e "/proc/$compositor" ] || { echo "weston ended"; exit 1; }
  sleep 0.05
done
# Under the sanitizers, the whole stack of each allocation, so that Qt's Wayland client's own
# leaks (tests/lsan-suppressions.txt) are known by it.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland "$@"
