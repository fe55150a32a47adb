#!/usr/bin/env bash
# Builds the Debian package from the build folder, checks it with lintian, unpacks it into a
# scratch root and starts the unpacked program there on the offscreen platform: it must find
# its click sounds under share/tempolan and carry its help texts.
#   package_test.sh <build-folder>
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/tempolan_*.deb)
echo "package: $(basename "$deb")"
# The program's own libraries and those of the MIDI and sound modules, which it loads only at
# run time and would quietly do without.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6printsupport6 librtmidi librtaudio libsndfile1 libjack; do
  grep -q "$lib" <<<"$depends" || { echo "no dependency on $lib: $depends"; exit 1; }
done

# No errors, and at lintian's informational level too: built with every hardening flag, and no
# ldconfig call for the modules in the program's private folder.
lintian -I --tag-display-limit 0 --fail-on error "$deb" >"$scratch/lintian.log" ||
  { cat "$scratch/lintian.log"; exit 1; }
if grep -E "hardening-no-|maintscript-calls-ldconfig" "$scratch/lintian.log"; then
  echo "the package lacks hardening flags or calls ldconfig"; exit 1
fi

root="$scratch/root"
dpkg -x "$deb" "$root"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$root"/usr/share/applications/*.desktop
grep -qx 'Exec=tempolan' "$root"/usr/share/applications/*.desktop
for size in 16x16 32x32 48x48 256x256 scalable; do
  ls "$root/usr/share/icons/hicolor/$size/apps/"tempolan.* >/dev/null
done
grep -aq "The delay time shown in the display is basically" "$root/usr/bin/tempolan" ||
  { echo "the help texts are not in the program"; exit 1; }

# Starts the unpacked program for a few seconds; prints what it said on stderr.
run_unpacked() {
  local status=0
  env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$scratch/config" \
    timeout 5 "$root/usr/bin/tempolan" >"$scratch/out.log" 2>"$scratch/err.log" || status=$?
  [ "$status" -eq 124 ] || { echo "the program ended by itself ($status)"; cat "$scratch/err.log"; exit 1; }
}
run_unpacked
if grep -q "click sounds" "$scratch/err.log"; then
  echo "the unpacked program does not find its click sounds:"; cat "$scratch/err.log"; exit 1
fi
# And the check sees a missing sound.
rm "$root/usr/share/tempolan/a.wav"
run_unpacked
grep -q "click sounds" "$scratch/err.log" || { echo "a missing click sound went unnoticed"; exit 1; }
echo "package test passed"
