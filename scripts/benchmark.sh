#!/bin/sh
# The benchmark's figures, as the README's performance goals are held to: every case of every
# section (or of the sections named) run alone three times, each run on one core of its own
# (taskset; CORE=n picks it, the last core unless set), and the middle run of the three written to
# docs/benchmark.md (OUT=file writes elsewhere), with the machine it ran on and how busy it was.
# The middle run is the one whose figures in ms and s add up to the middle sum. It exits non-zero,
# once the figures are written, where one of them is PAST THE GOAL or a run failed. Run it after the
# test command (sh scripts/test.sh) has built the benchmark.
set -eu
cd "$(dirname "$0")/.."
bench=build-tests/bin/yarrowen_bench
out=${OUT:-docs/benchmark.md}
core=${CORE:-$(($(nproc) - 1))}
if [ ! -x "$bench" ]; then
  echo "$bench is not built: run sh scripts/test.sh first" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
sections=${*:-$("$bench" --sections 2>/dev/null)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
: >"$work/loads"

# The sum of a run's times, in ms: each number before "ms", and each before "s" a thousand times.
runTime() {
  awk '{ for (i = 2; i <= NF; ++i) if ($(i - 1) ~ /^[0-9.]+$/) { if ($i == "ms") t += $(i - 1); else if ($i == "s") t += 1000 * $(i - 1) } }
       END { printf "%f\n", t + 0 }' "$1"
}

# Runs case $2 of section $1 (all of the section where $2 is empty) three times and prints the
# middle run's figures, without what the runs print alike (the section's name, its goal).
runCase() {
  for run in 1 2 3; do
    cut -d ' ' -f 1 /proc/loadavg >>"$work/loads"
    ONLY="$2" taskset -c "$core" "$bench" "$1" >"$work/run$run" 2>/dev/null || echo "(the run failed)" >>"$work/run$run"
    echo "$(runTime "$work/run$run") $run"
  done | sort -n | sed -n 2p | {
    read -r _ middle
    grep -v -e '^== ' -e '^peak memory: ' "$work/run$middle"
  }
}

{
  echo "# Benchmark figures"
  echo
  echo "Written by \`sh scripts/benchmark.sh${*:+ $*}\` on $(date -u '+%Y-%m-%d %H:%M') UTC, commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown):"
  echo "each case run alone three times on core $core of $(nproc) ($(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)),"
  echo "the middle run shown. Load average (1, 5, 15 minutes) when it began: $(cut -d ' ' -f 1-3 /proc/loadavg)."
  for section in $sections; do
    echo
    echo "## $section"
    echo
    echo '```'
    "$bench" --cases "$section" 2>/dev/null | sed -n 's/^case: //p' >"$work/cases"
    if [ -s "$work/cases" ]; then
      while IFS= read -r name; do runCase "$section" "$name"; done <"$work/cases"
    else
      runCase "$section" ""
    fi | awk '/^ / || !seen[$0]++'
    echo '```'
  done
  echo
  echo "Load average when it ended: $(cut -d ' ' -f 1-3 /proc/loadavg); the highest 1-minute load average at"
  echo "a run's start: $(sort -n "$work/loads" | tail -n 1) (other work on the other cores counts in it)."
} >"$work/figures"
mkdir -p "$(dirname "$out")"
mv "$work/figures" "$out"
echo "written to $out"
# A case past its goal, or a run that failed, in the figures written fails the benchmark.
if grep -e 'PAST THE GOAL' -e '(the run failed)' "$out" >&2; then
  echo "the lines above are past their goal or failed" >&2
  exit 1
fi
