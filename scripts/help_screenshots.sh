#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates every picture of the help pages (data/Help/images) from the real windows: builds
# the screenshot test, runs it on a virtual X display over a shipped sample card, shrinks the
# PNG files and replaces the folder's pictures with them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TISNAR_BUILD_DIR:-build}
test_name=app_help_screenshots_test

[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja >/dev/null
# The sample card and the picture catalogues need the logos the build copies.
cmake --build "$build" --target "$test_name" shipped_logos

shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
TISNAR_HELP_IMAGES_DIR="$shots" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1440x900x24" "$build/tests/$test_name" --gtest_brief=1

# Palette reduction keeps the pictures small; a picture it cannot shrink stays as it was.
if command -v pngquant >/dev/null; then
  for f in "$shots"/*.png; do
    pngquant --force --skip-if-larger --quality 70-95 --speed 1 --strip --output "$f" -- "$f" || true
  done
else
  echo "pngquant is missing (scripts/setup.sh installs it): the pictures stay unreduced" >&2
fi

images=data/Help/images
mkdir -p "$images"
rm -f "$images"/*.png
cp "$shots"/*.png "$images"/
du -ch "$images"/*.png | tail -n 1
