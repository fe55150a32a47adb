# Starting and stopping a real desktop for the tests labelled "desktop": an X server (Xvfb) on
# a free display number and a window manager (openbox) on it. Sourced by scripts/test.sh; the
# ctest runs after it inherit DISPLAY. A desktop that does not come up fails the run.

DESKTOP_XVFB_PID=""
DESKTOP_WM_PID=""

start_desktop() {
  local tool
  for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$tool not found: the desktop tests need Xvfb, openbox and x11-utils (scripts/deps.sh)" >&2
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
  openbox --sm-disable >build/openbox.log 2>&1 &
  DESKTOP_WM_PID=$!
  # The window manager is up once it names itself on the root window.
  for _ in $(seq 200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      echo "desktop on DISPLAY=$DISPLAY (Xvfb and openbox)"
      return 0
    fi
    kill -0 "$DESKTOP_WM_PID" 2>/dev/null || break
    sleep 0.1
  done
  echo "the window manager (openbox) did not start on DISPLAY=$DISPLAY; see build/openbox.log" >&2
  return 1
}

stop_desktop() {
  local pid
  for pid in "$DESKTOP_WM_PID" "$DESKTOP_XVFB_PID"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  DESKTOP_WM_PID=""
  DESKTOP_XVFB_PID=""
}
