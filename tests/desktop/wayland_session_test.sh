#!/usr/bin/env bash
# Started on a Wayland session that also has an X display (XWayland), with no platform chosen,
# the program opens its windows on the X display and never tries Wayland. The X display is the
# desktop's that scripts/test.sh starts; the Wayland socket need not exist.
# Usage: wayland_session_test.sh <tempolan executable>
set -u
[ -n "${DISPLAY:-}" ] || { echo "No X display: DISPLAY is not set (scripts/test.sh starts one)"; exit 1; }
log="$(mktemp)"
env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=wayland "$1" >"$log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; rm -f "$log"' EXIT
if ! timeout 30 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1; then
  echo "No window of the program appeared on the X display $DISPLAY; it said:"
  cat "$log"
  exit 1
fi
if grep -qi wayland "$log"; then
  echo "The program reached for the Wayland platform:"
  cat "$log"
  exit 1
fi
echo "The program's window is on the X display $DISPLAY."
