# Starting and stopping a real desktop for the tests labelled "desktop": an X server (Xvfb) on
# a free display number and a window manager on it: openbox unless another is named
# (`start_desktop xfwm4`, `start_desktop mutter`: Xfce's and GNOME's). Sourced by
# scripts/test.sh, whose ctest runs inherit DISPLAY, and by scripts/on_desktop.sh, which runs
# one test on a desktop of its own. A desktop that does not come up fails the run.

DESKTOP_XVFB_PID=""
DESKTOP_WM_PID=""

start_desktop() {
  local wm="${1:-openbox}" tool
  for tool in Xvfb "$wm" xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$tool not found: the desktop tests need Xvfb, $wm and x11-utils (scripts/deps.sh)" >&2
      return 1
    fi
  done
  mkdir -p build
  # Xvfb picks a free display number itself and writes it to the pipe once it is listening.
  local fifo
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >build/xvfb.log 2>&1 &
  DESKTOP_XVFB_PID=$!
  local display=""
  read -r -t 20 display <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$display" ] || ! kill -0 "$DESKTOP_XVFB_PID" 2>/dev/null; then
    echo "the X server (Xvfb) did not start; see build/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$display"
  # The desktop's programs must not reach a Wayland session the machine may have.
  unset WAYLAND_DISPLAY
  local log="build/$wm-$display.log"
  case "$wm" in
    # Each in a process group of its own, which stop_desktop ends whole.
    openbox) setsid openbox --sm-disable >"$log" 2>&1 & ;;
    # Xfce's window manager without its session manager or compositor; its settings
    # (xfconf) and GNOME's want a session bus of their own.
    xfwm4) setsid dbus-run-session -- xfwm4 --sm-client-disable --compositor=off >"$log" 2>&1 & ;;
    # GNOME's, as an X11 window manager.
    mutter) setsid dbus-run-session -- mutter --x11 --replace --sm-disable >"$log" 2>&1 & ;;
    *) setsid "$wm" >"$log" 2>&1 & ;;
  esac
  DESKTOP_WM_PID=$!
  # The window manager is up once it names itself on the root window.
  for _ in $(seq 200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      echo "desktop on DISPLAY=$DISPLAY (Xvfb and $wm)"
      return 0
    fi
    kill -0 "$DESKTOP_WM_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "the window manager ($wm) did not start on DISPLAY=$DISPLAY; it said:" >&2
  cat "$log" >&2
  return 1
}

stop_desktop() {
  local pid
  if [ -n "$DESKTOP_WM_PID" ]; then
    kill -- -"$DESKTOP_WM_PID" 2>/dev/null || kill "$DESKTOP_WM_PID" 2>/dev/null || true
  fi
  for pid in "$DESKTOP_WM_PID" "$DESKTOP_XVFB_PID"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  DESKTOP_WM_PID=""
  DESKTOP_XVFB_PID=""
}
