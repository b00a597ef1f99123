#!/usr/bin/env bash
# Golden cases for the marrick program outside its dialog: the version block,
# help, a toolkit that cannot start, and the files an installation adds for
# desktops (launcher, AppStream metadata, icons).
set -u
bin=$(cd "$1" && pwd)
build=$(cd "$bin/.." && pwd)
if [ ! -x "$bin/marrick" ]; then
  echo "marrick: not built (Qt 6 Widgets not found), skipped"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TARROW_REGISTRY=$work/registry
pass=0; fail=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then pass=$((pass + 1)); else
    fail=$((fail + 1)); echo "FAIL: $1"; diff <(echo "$2") <(echo "$3") | head -20; fi
}
run() { "$@" >"$work/out" 2>"$work/err"; echo "$?:$(cat "$work/out")"; }

check "--version" "0:Marrick 1.0.0.1
FileDescription   Marrick Application
FileVersion       1.0.0.1
InternalName      Marrick
OriginalFilename  Marrick.EXE
ProductName       Marrick Application
ProductVersion    1.0.0.1" "$(run "$bin/marrick" --version)"
check "--help" "0:Usage: $bin/marrick [options]" "$(run "$bin/marrick" --help | head -1)"

# The engine is reached at run time only, through the activation library.
check "linked libraries" "libtarrow-activate.so.0" \
  "$(readelf -d "$bin/marrick" | sed -n 's/.*Shared library: \[\(libtarrow[^]]*\)\].*/\1/p')"

# No display to open the dialog on.
out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin/marrick" 2>&1 >/dev/null; echo "status $?")
check "toolkit cannot start" "Marrick: Could not iniialze M
status 1" "$(echo "$out" | tail -2)"

# What make install adds for desktops.
prefix=$work/prefix
if cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  files=(bin/marrick share/applications/org.vx.Marrick.desktop share/metainfo/org.vx.Marrick.metainfo.xml
         share/icons/hicolor/16x16/apps/org.vx.Marrick.png share/icons/hicolor/32x32/apps/org.vx.Marrick.png
         share/icons/hicolor/scalable/apps/org.vx.Marrick.svg)
  check "installed files" "$(printf '%s\n' "${files[@]}")" \
    "$(cd "$prefix" && for f in "${files[@]}"; do [ -e "$f" ] && echo "$f"; done)"
  check "installed marrick finds its libraries" "0:Marrick 1.0.0.1" "$(run "$prefix/bin/marrick" --version | head -1)"
  desktop=$prefix/share/applications/org.vx.Marrick.desktop
  check "desktop entry" "Type=Application
Name=Marrick
GenericName=Marrick Application
Exec=marrick
Icon=org.vx.Marrick
X-Marrick-Version=1.0.0.1" "$(grep -E '^(Type|Name|GenericName|Exec|Icon|X-Marrick-Version)=' "$desktop")"
  check "metainfo" "org.vx.Marrick|Marrick|Marrick Application|1.0.0.1|org.vx.Marrick.desktop" \
    "$(/usr/bin/python3 -c '
import sys, xml.etree.ElementTree as ET
c = ET.parse(sys.argv[1]).getroot()
print("|".join([c.findtext("id"), c.findtext("name"), c.findtext("summary"),
                c.find("releases/release").get("version"), c.findtext("launchable")]))' \
      "$prefix/share/metainfo/org.vx.Marrick.metainfo.xml" 2>&1)"
  for size in 16 32; do
    check "icon ${size}x${size}" "$size x $size" "$(/usr/bin/python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
print("%d x %d" % struct.unpack(">II", data[16:24]))' "$prefix/share/icons/hicolor/${size}x${size}/apps/org.vx.Marrick.png" 2>&1)"
  done
else
  fail=$((fail + 1)); echo "FAIL: cmake --install"; cat "$work/install.log"
fi

echo "marrick: $pass passed, $fail failed"
[ "$fail" -eq 0 ]
