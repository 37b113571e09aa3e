# Sourced by the scripts that start a server for the tests: finish PID ends a process the script
# started and waits for it, SIGTERM, and SIGKILL when it is still there after two seconds.
finish() {
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null
  i=0
  while [ -e "/proc/$1" ] && [ "$(cut -d ' ' -f 3 "/proc/$1/stat" 2>/dev/null)" != Z ] && [ $i -lt 100 ]; do
    i=$((i + 1)); [ $i -eq 40 ] && kill -KILL "$1" 2>/dev/null
    sleep 0.05
  done
  wait "$1" 2>/dev/null
}
