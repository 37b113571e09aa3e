#!/bin/sh
# Runs a command on two cores with two busy loops beside it on those cores, as a small, busy machine
# runs it (no loops where other work keeps both cores busy already):  under-load.sh COMMAND [ARGS...]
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

# The lowest share, in percent, of the last second that any of the cores spent working: where
# other work (a loaded suite's own busy loops) keeps them busy already, no loops are added, which
# would only slow the run further than the load it stands for.
leastBusy() {
  list=" $(echo "$cores" | tr ',' ' ') "
  sample() { awk -v list="$list" '$1 ~ /^cpu[0-9]+$/ && index(list, " " substr($1, 4) " ") {
    total = 0; for (i = 2; i <= NF; i++) total += $i; print substr($1, 4), total, $5 + $6 }' /proc/stat; }
  first=$(sample); sleep 1; second=$(sample)
  printf '%s\n%s\n' "$first" "$second" | awk '{ if ($1 in total) { t = $2 - total[$1]; i = $3 - idle[$1];
      busy = t > 0 ? 100 * (t - i) / t : 0; if (least == "" || busy < least) least = busy }
    else { total[$1] = $2; idle[$1] = $3 } } END { printf "%d\n", least == "" ? 0 : least }'
}

loops=""
trap 'for loop in $loops; do finish "$loop"; done' EXIT
trap 'exit 1' HUP INT TERM
busy=$(leastBusy)
if [ "$busy" -ge 95 ]; then
  echo "cores $cores busy already ($busy % of the last second at the least): no busy loops added"
else
  for i in 1 2; do
    taskset -c "$cores" sh -c 'while :; do :; done' &
    loops="$loops $!"
  done
fi
taskset -c "$cores" "$@"
