#!/usr/bin/env bash
# Draws the pictures of the windows in the README and the user guide (docs/*.png):
# builds the screenshot program and runs it on a virtual X screen of its own (xvfb-run), so the
# pictures do not depend on the desktop's theme or scaling.
#   tools/screenshots.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target zelmora_screenshots
env -u QT_QPA_PLATFORM -u QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME= QT_SCALE_FACTOR=1 \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/zelmora_screenshots" "$PWD/docs"
