#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer harnesses with clang and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS]   (default 60 per harness)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
seconds=${1:-60}
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTISNAR_FUZZ=ON \
  -DTISNAR_TESTS=OFF -DTISNAR_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=$(ls fuzz/*_fuzz.cpp 2>/dev/null | xargs -rn1 basename | sed 's/\.cpp$//')
[ -n "$targets" ] || { echo "no fuzz harnesses"; exit 0; }
cmake --build build-fuzz --target $targets
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
failed=0
for t in $targets; do
  corpus=$(mktemp -d)
  seeds=fuzz/corpus/${t%_fuzz}
  echo "== $t for ${seconds}s"
  if ! ./build-fuzz/fuzz/$t -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) 2>"build-fuzz/$t.log"; then
    tail -n 60 "build-fuzz/$t.log"; failed=1
  else
    grep -E 'stat::number_of_executed_units|Done' "build-fuzz/$t.log" | tail -n 2
  fi
  rm -rf "$corpus"
done
exit $failed
