#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Time from starting `tisnar` to its first window on the screen, under Xvfb: the median (and
# the spread) of N starts, each a new process on a user tree made by an earlier start.
#   scripts/start_bench.sh [N=10] [BUILD=build]
# Needs a built program (cmake --build build --target tisnar) and xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
build=${2:-build}
program=$PWD/$build/tisnar
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 2; }
if [ -z "${TISNAR_IN_XVFB:-}" ]; then
  TISNAR_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$runs" "$build"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data TISNAR_STARTUP_TRACE=1
unset QT_QPA_PLATFORM

# One start: prints milliseconds to the first exposed window, or "none".
start_once() {
  local log=$home/start.log start exposed pid
  start=$(date +%s%3N)
  "$program" 2>"$log" &
  pid=$!
  for _ in $(seq 1 200); do
    grep -q "first window exposed" "$log" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
  done
  exposed=$(sed -n 's/^first window exposed at \([0-9]*\) ms.*/\1/p' "$log" | head -1)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -n "$exposed" ]; then echo $((exposed - start)); else echo none; fi
}

echo "first start (user tree made): $(start_once) ms"
times=()
for i in $(seq 1 "$runs"); do
  t=$(start_once)
  [ "$t" = none ] && { echo "start $i showed no window" >&2; exit 1; }
  times+=("$t")
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(printf '%s\n' "$sorted" | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2] + a[NR/2+1]) / 2)}')
echo "starts: $(echo $sorted | tr '\n' ' ')"
echo "median to the first window: $median ms over $runs starts"
