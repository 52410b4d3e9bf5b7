#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the main window and the new-card wizard with every window text replaced by a
# placeholder ("[X]" and its key), taken on a virtual X display into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target app_window_text_list_test
mkdir -p docs/screenshots
TISNAR_LOCALIZATION_SHOTS="$PWD/docs/screenshots" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 1400x900x24" \
  ./build/tests/app_window_text_list_test --gtest_filter='WindowTextList.PlaceholderScreenshots'
ls -l docs/screenshots/localized_main_window.png docs/screenshots/localized_wizard.png
