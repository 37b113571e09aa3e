#!/bin/sh
# Runs a command on two cores with two busy loops beside it on those cores, as a small, busy machine
# runs it:  under-load.sh COMMAND [ARGS...]
# The cores are the first two the process may use; the loops end with the command.
# Without taskset it runs nothing and reports the test as skipped (exit 77).
command -v taskset >/dev/null || { echo "no taskset: skipped"; exit 77; }
. "$(dirname "$0")/../support/finish.sh"
cores=$(awk '/^Cpus_allowed_list/ {
  count = split($2, ranges, ","); taken = ""; n = 0
  for (i = 1; i <= count && n < 2; i++) {
    split(ranges[i], ends, "-"); last = ends[2] == "" ? ends[1] : ends[2]
    for (core = ends[1] + 0; core <= last + 0 && n < 2; core++) { taken = taken (n ? "," : "") core; n++ }
  }
  print taken
}' /proc/self/status)
[ -n "$cores" ] || { echo "no core to run on"; exit 1; }
loops=""
trap 'for loop in $loops; do finish "$loop"; done' EXIT
trap 'exit 1' HUP INT TERM
for i in 1 2; do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  loops="$loops $!"
done
taskset -c "$cores" "$@"
