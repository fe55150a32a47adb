#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tempolan Pro need,
# skipping those already present. Works as root, or through sudo for a normal user.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev libqt6printsupport6 qt6-svg-dev libgl-dev
  librtmidi-dev librtaudio-dev libsndfile1-dev libasound2-dev libpulse-dev
  libgtest-dev
  jackd2 libjack-jackd2-dev
  pipewire pipewire-bin wireplumber pipewire-jack pipewire-alsa pipewire-pulse pulseaudio-utils
  dbus-daemon
  fonts-liberation fontconfig poppler-utils
  dpkg-dev lintian appstream desktop-file-utils
  clang libclang-rt-14-dev llvm clang-format
  xvfb openbox xfwm4 mutter xdotool x11-utils
  at-spi2-core python3-pyatspi
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  run=()
elif command -v sudo >/dev/null 2>&1; then
  run=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
"${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
# jackd2 asks whether to enable real-time scheduling; answer no without a prompt.
echo "jackd2 jackd/tweak_rt_limits boolean false" | "${run[@]}" debconf-set-selections 2>/dev/null || true
"${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
