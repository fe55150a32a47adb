# Starting and stopping a headless PipeWire for the end-to-end tests that run over it: the
# daemon with its dummy driver and a null audio sink (no sound card, no systemd session),
# WirePlumber as its session manager, and its Pulse server. WirePlumber does not start without
# a session bus, so a private one is started for it. Everything lives in build/pipewire/
# (runtime folder with the sockets, configuration, state, logs), so a desktop's own PipeWire
# and bus are neither seen nor disturbed. Sourced by scripts/test.sh and scripts/bench.sh.
#
# The tests reach it with PIPEWIRE_RUNTIME_DIR and XDG_RUNTIME_DIR set to
# build/pipewire/runtime, and JACK programs through PipeWire's JACK library (the folder that
# pw-jack puts on LD_LIBRARY_PATH).

PIPEWIRE_PIDS=()

# Writes the configuration of a headless PipeWire under $1 (a build/pipewire-like folder).
pipewire_config() {
  local dir=$1
  mkdir -p "$dir/runtime" "$dir/config/pipewire/pipewire.conf.d" "$dir/state"
  chmod 700 "$dir/runtime"
  cat >"$dir/config/pipewire/pipewire.conf.d/10-tempolan-headless.conf" <<'EOF'
# The daemon itself needs no bus (device reservation, the real-time portal).
context.properties = {
    support.dbus = false
    # As the tests' JACK server runs: 48 kHz, 256-frame cycles.
    default.clock.rate    = 48000
    default.clock.quantum = 256
}
# The Pulse server's programs play into this sink; its monitor is what they played.
context.objects = [
    { factory = adapter
        args = {
            factory.name     = support.null-audio-sink
            node.name        = tempolan-null
            node.description = "Tempolan test sink"
            media.class      = Audio/Sink
            audio.position   = "FL,FR"
            monitor.channel-volumes = true
        }
    }
]
EOF
}

# The environment a client of the PipeWire under $1 needs.
pipewire_env() {
  local dir=$1
  echo "XDG_RUNTIME_DIR=$dir/runtime" "PIPEWIRE_RUNTIME_DIR=$dir/runtime" \
    "XDG_CONFIG_HOME=$dir/config" "XDG_STATE_HOME=$dir/state" "PULSE_RUNTIME_PATH=$dir/runtime/pulse" \
    "DBUS_SESSION_BUS_ADDRESS=unix:path=$dir/runtime/bus"
}

start_pipewire() {
  local missing=()
  for p in dbus-daemon pipewire wireplumber pipewire-pulse pactl; do command -v "$p" >/dev/null 2>&1 || missing+=("$p"); done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "not found: ${missing[*]}: the end-to-end tests over PipeWire will report that they cannot reach it" >&2
    return 0
  fi
  local dir="$PWD/build/pipewire"
  rm -rf "$dir"
  pipewire_config "$dir"
  local vars
  read -r -a vars <<<"$(pipewire_env "$dir")"
  dbus-daemon --session --address="unix:path=$dir/runtime/bus" --nofork --nopidfile >"$dir/dbus.log" 2>&1 &
  PIPEWIRE_PIDS+=($!)
  env -u JACK_DEFAULT_SERVER "${vars[@]}" pipewire >"$dir/pipewire.log" 2>&1 &
  PIPEWIRE_PIDS+=($!)
  for _ in $(seq 100); do
    [ -S "$dir/runtime/pipewire-0" ] && [ -S "$dir/runtime/bus" ] && break
    sleep 0.1
  done
  env -u JACK_DEFAULT_SERVER "${vars[@]}" wireplumber >"$dir/wireplumber.log" 2>&1 &
  PIPEWIRE_PIDS+=($!)
  env -u JACK_DEFAULT_SERVER "${vars[@]}" pipewire-pulse >"$dir/pipewire-pulse.log" 2>&1 &
  PIPEWIRE_PIDS+=($!)
  # Up once the Pulse server answers and the session manager has made the null sink its
  # default.
  for _ in $(seq 100); do
    if env "${vars[@]}" pactl get-default-sink 2>/dev/null | grep -q '^tempolan-null$'; then return 0; fi
    sleep 0.2
  done
  echo "PipeWire did not come up; see build/pipewire/*.log" >&2
}

stop_pipewire() {
  local pid
  # The Pulse server and the session manager first, then the daemon they are clients of, then
  # the bus.
  for ((i = ${#PIPEWIRE_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${PIPEWIRE_PIDS[i]}
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  PIPEWIRE_PIDS=()
}
