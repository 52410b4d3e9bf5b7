#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts `tisnar` N times under Xvfb and kills each start at a random moment between 0 and
# 2 s (one in four with SIGKILL, the others with SIGTERM; every tenth start is a first start
# on an empty user tree). Fails on an abort or a crash, on a start that does not end within
# 5 s of SIGTERM, and on settings or user files left damaged: afterwards the settings must
# read as an INI file and every card and contact record of the user tree must load.
#   scripts/start_soak.sh [N=200] [BUILD=build]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-200}
build=${2:-build}
program=$PWD/$build/tisnar
batch=$PWD/$build/tisnar-batch
[ -x "$program" ] && [ -x "$batch" ] || { echo "build tisnar and tisnar-batch first" >&2; exit 2; }
if [ -z "${TISNAR_IN_XVFB:-}" ]; then
  TISNAR_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$runs" "$build"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
unset QT_QPA_PLATFORM
user="$XDG_DATA_HOME/Tisnar Cards"
failures=0
fail() { echo "start $1: $2"; failures=$((failures + 1)); }
# The shell's own notes on the killed starts ("Killed", "Terminated") go to a log.
exec 3>&2 2>"$home/shell.log"

for i in $(seq 1 "$runs"); do
  [ $((i % 10)) = 1 ] && rm -rf "$user" "$XDG_CONFIG_HOME"
  "$program" >"$home/out.log" 2>&1 &
  pid=$!
  sleep "$(awk -v r=$RANDOM 'BEGIN {printf "%.3f", r / 32767 * 2}')"
  signal=TERM
  [ $((RANDOM % 4)) = 0 ] && signal=KILL
  kill -s "$signal" "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$i" "still running 5 s after SIG$signal"
    kill -9 "$pid" 2>/dev/null || true
  fi
  status=0
  wait "$pid" 2>/dev/null || status=$?
  # 143 and 137 are the signals sent; 0 a start that ended by itself.
  case $status in
    0 | 137 | 143) ;;
    *) fail "$i" "ended with status $status: $(tail -3 "$home/out.log" | tr '\n' ' ')" ;;
  esac
done

# What the starts left behind must read back.
settings=$(find "$XDG_CONFIG_HOME" -name '*.ini' 2>/dev/null || true)
for f in $settings; do
  if [ -s "$f" ] && ! grep -q '^\[' "$f"; then fail soak "settings $f do not read as INI"; fi
done
# check exits 0 (clean) or 5 (problems to show) for a card it could read.
while IFS= read -r -d '' card; do
  status=0
  "$batch" check "$card" >/dev/null 2>"$home/check.log" || status=$?
  case $status in
    0 | 5) ;;
    *) fail soak "card $card does not load ($status): $(head -1 "$home/check.log")" ;;
  esac
done < <(find "$user" -name '*.prgi' -print0 2>/dev/null)
# A record is a UTF-16 XML document: it must be whole, up to its closing element.
while IFS= read -r -d '' record; do
  iconv -f UTF-16 -t UTF-8 "$record" 2>/dev/null | grep -q '</DataBase>' ||
    fail soak "record $record is empty or cut short"
done < <(find "$user" -name '*.bcdb' -print0 2>/dev/null)
records=$(find "$user" -name '*.bcdb' 2>/dev/null | wc -l)
exec 2>&3
echo "$runs starts, $records records and $(find "$user" -name '*.prgi' 2>/dev/null | wc -l) cards checked, $failures failures"
[ "$failures" = 0 ]
