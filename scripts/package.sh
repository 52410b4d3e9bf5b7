#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package build/tisnar_VERSION_amd64.deb (configuring and building first,
# reusing the build folder) and runs lintian over it. Install it with
#   sudo apt-get install ./build/tisnar_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export CCACHE_BASEDIR=$PWD
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja
# Only what the package holds: the programs, the logo catalogue and the generated documents.
cmake --build build --target tisnar tisnar-batch shipped_logos generated_docs
# Files and folders of the package are readable by all, whatever the caller's umask.
umask 022
(cd build && cpack -G DEB)
deb=$(ls -t build/tisnar_*.deb | head -n 1)
echo "package: $deb ($(du -h "$deb" | cut -f1))"
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb"
fi
