# Starting and stopping a JACK server with the dummy backend (no sound card, no real-time
# rights needed) for the end-to-end tests. Sourced by scripts/test.sh.

JACK_PID=""
JACK_ARGS=()

start_jack() {
  if ! command -v jackd >/dev/null 2>&1; then
    echo "jackd not found: end-to-end MIDI tests will report that they cannot reach a server" >&2
    return 0
  fi
  export JACK_NO_AUDIO_RESERVATION=1
  # A server that was killed keeps its place in JACK's registry of servers until one of the
  # same name starts; with no server running at all every place is stale, so the registry
  # starts afresh.
  if ! pgrep -x jackd >/dev/null 2>&1 && ! pgrep -x jackdbus >/dev/null 2>&1; then
    rm -f /dev/shm/jack-shm-registry
  fi
  export JACK_DEFAULT_SERVER="${JACK_DEFAULT_SERVER:-tempolan-test}"
  # Real-time scheduling only where asked for and allowed (the benchmarks). The tests' server
  # runs without it, in synchronous mode: a cycle waits for every client instead of skipping
  # a late one, so no message is lost on a busy machine.
  local mode=(-r -S -t 10000)
  if [ -n "${JACK_REALTIME:-}" ] && chrt -f 10 true 2>/dev/null; then mode=(-R); fi
  # SIGPIPE ignored: a client that vanishes while the server writes to it must not end the
  # server (which would keep its place in the registry).
  JACK_ARGS=(-n "$JACK_DEFAULT_SERVER" "${mode[@]}" -d dummy -r 48000 -p "${JACK_PERIOD:-256}")
  sh -c 'trap "" PIPE; exec jackd "$@"' jackd "${JACK_ARGS[@]}" >build/jackd.log 2>&1 &
  JACK_PID=$!
  if ! timeout 20 jack_wait -s "$JACK_DEFAULT_SERVER" -w >/dev/null 2>&1; then
    echo "the JACK server did not come up; see build/jackd.log" >&2
  fi
}

# Ends the server politely (SIGTERM), which gives its place in the machine's registry of
# servers back. A synchronous server can hang in its own shutdown while it still waits on a
# client that died (seen with jackd2 1.9.21): it gets ten seconds, then is killed, and a
# server of the same name with no clients is started and stopped to free its place.
stop_jack() {
  if [ -n "$JACK_PID" ]; then
    if ! end_jack_politely "$JACK_PID"; then
      sh -c 'trap "" PIPE; exec jackd "$@"' jackd "${JACK_ARGS[@]}" >>build/jackd.log 2>&1 &
      local again=$!
      timeout 20 jack_wait -s "$JACK_DEFAULT_SERVER" -w >/dev/null 2>&1 || true
      end_jack_politely "$again" || true
    fi
    JACK_PID=""
  fi
}

# SIGTERM, ten seconds, then SIGKILL; fails when the server had to be killed.
end_jack_politely() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 100); do
    if ! kill -0 "$1" 2>/dev/null; then
      wait "$1" 2>/dev/null || true
      return 0
    fi
    sleep 0.1
  done
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
  return 1
}
