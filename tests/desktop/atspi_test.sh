#!/usr/bin/env bash
# What a screen reader meets, read over the real accessibility bus: a session bus of the test's
# own, the AT-SPI bus launcher on it, and the program on the desktop's X display with its bridge
# to the bus on. The checks are in atspi_check.py. Fails, saying why, when the bus cannot start.
# Usage: atspi_test.sh <tempolan executable>
set -u
fail() { echo "$*"; exit 1; }
[ -n "${DISPLAY:-}" ] || fail "No X display: DISPLAY is not set (scripts/test.sh starts one)"
command -v dbus-run-session >/dev/null 2>&1 ||
  fail "dbus-run-session not found: the session bus needs dbus-daemon (scripts/deps.sh)"
[ -x /usr/libexec/at-spi-bus-launcher ] ||
  fail "/usr/libexec/at-spi-bus-launcher not found: the accessibility bus needs at-spi2-core (scripts/deps.sh)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  fail "Python's pyatspi not found: the checks need python3-pyatspi (scripts/deps.sh)"
exec dbus-run-session -- /usr/bin/python3 "$(dirname "$0")/atspi_check.py" "$1"
