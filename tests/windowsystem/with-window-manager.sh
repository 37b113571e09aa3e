#!/bin/sh
# Runs a command under a private X server (Xvfb) with a window manager (openbox, fluxbox, xfwm4 or
# metacity, or none), as on a desktop:  with-window-manager.sh MANAGER COMMAND [ARGS...]
# The test itself waits until the window manager has taken the screen; it finds the manager's
# process in WINDOW_MANAGER_PID. With MANAGER "own" the test program runs a window manager of its
# own (YARROWEN_OWN_WINDOW_MANAGER).
# Without Xvfb or the window manager it runs nothing and reports the test as skipped (exit 77).
manager_name=$1
shift
command -v Xvfb >/dev/null || { echo "no Xvfb: skipped"; exit 77; }
[ "$manager_name" = none ] || [ "$manager_name" = own ] || command -v "$manager_name" >/dev/null || { echo "no $manager_name: skipped"; exit 77; }
number=$(mktemp)
home=$(mktemp -d)
. "$(dirname "$0")/../support/finish.sh"
# The manager first: it would take the server's end for an error of its own.
trap 'finish "$manager"; finish "$bus"; finish "$server"; rm -rf "$number" "$home"' EXIT
trap 'exit 1' HUP INT TERM
# The server picks a free display itself and writes its number once it takes connections; it does not
# reset when its last client leaves, which would refuse a test's next connection meanwhile.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$number" >/dev/null 2>&1 &
server=$!
i=0
until [ -s "$number" ]; do
  i=$((i + 1)); [ $i -gt 400 ] && { echo "Xvfb did not start"; exit 1; }; sleep 0.05
done
export DISPLAY=:$(head -n 1 "$number")
# A private home keeps the manager's settings from the user's; fluxbox sets no wallpaper there
# (its wallpaper tool would open a message window of its own).
mkdir -p "$home/.fluxbox"
echo "background: none" >"$home/.fluxbox/overlay"
# xfwm4 reads its settings through a session bus, and runs without its compositor here (no GL).
options=""
# GTK managers start no accessibility bus of their own.
export NO_AT_BRIDGE=1 GTK_A11Y=none
if [ "$manager_name" = xfwm4 ]; then
  address=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$home/bus.pid") || { echo "no session bus"; exit 1; }
  bus=$(cat "$home/bus.pid")
  export DBUS_SESSION_BUS_ADDRESS=$address
  options="--compositor=off"
  # Its settings service first, started by a question it answers: started by the manager's own first
  # question on a busy machine, it kept the manager from the screen for over 20 s.
  xfconf-query -c xfwm4 -l >/dev/null 2>&1
fi
if [ "$manager_name" = own ]; then
  export YARROWEN_OWN_WINDOW_MANAGER=1
elif [ "$manager_name" != none ]; then
  HOME=$home "$manager_name" $options >/dev/null 2>&1 &
  manager=$!
  export WINDOW_MANAGER_PID=$manager
fi
QT_QPA_PLATFORM=xcb "$@"
status=$?
exit $status
