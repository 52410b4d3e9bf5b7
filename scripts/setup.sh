#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs everything Tisnar needs to build, run and test on Debian 12.
# Safe to run again: apt skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins qt6-translations-l10n libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg62-turbo-dev libpng-dev libtiff-dev liblcms2-dev libwmf-dev libxcb1-dev
  scribus-data libgs-common
  fonts-liberation2 fonts-dejavu-core fonts-urw-base35
  fonts-paratype fonts-open-sans fonts-roboto fonts-comfortaa fonts-ebgaramond fonts-oldstandard
  fonts-yanone-kaffeesatz fonts-play
  openclipart-svg
  xvfb xauth
  clang libclang-rt-14-dev
  qpdf poppler-utils libtiff-tools pngcheck imagemagick pngquant
  libqrencode-dev zbar-tools
  desktop-file-utils shared-mime-info libglib2.0-bin
  help2man man-db appstream lintian dpkg-dev fakeroot file
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Whatever apt did, every package must be there now: a missing tool is named here, not
# discovered later as a skipped test or a package without its man pages.
still_missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || still_missing+=("$p")
done
if [ ${#still_missing[@]} -gt 0 ]; then
  echo "setup: these packages could not be installed: ${still_missing[*]}" >&2
  exit 1
fi
