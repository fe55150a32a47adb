#!/usr/bin/env bash
# Runs one command on a desktop of its own: an X server and the window manager named, started
# for it and stopped after it (scripts/desktop.sh). The desktop tests run so on each window
# manager beside the test command's openbox.
# Usage: on_desktop.sh WINDOW-MANAGER COMMAND [ARGUMENT...]
set -u
cd "$(dirname "$0")/.." || exit 1
wm="$1"
shift
# shellcheck source=desktop.sh
source scripts/desktop.sh
trap stop_desktop EXIT
start_desktop "$wm" || exit 1
# The tests keep their pictures apart by it.
DESKTOP_WM="$wm" "$@"
