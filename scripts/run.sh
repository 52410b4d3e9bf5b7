#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a Debian 12 machine, builds Tisnar and starts the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DTISNAR_TESTS=OFF -DTISNAR_BENCH=OFF >/dev/null
cmake --build build --target tisnar tisnar-batch
exec ./build/tisnar "$@"
