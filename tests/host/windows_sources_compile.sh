#!/bin/sh
# Compiles the Windows-only host files for Windows with mingw-w64 (syntax only) and the resource
# script with its manifest and icon, then reads the resources back to see the icon 101 and the
# manifest in them.
#   windows_sources_compile.sh <host/windows folder> <program icon folder>
set -eu
SRC=$1
ICONS=$2
CXX=x86_64-w64-mingw32-g++
WINDRES=x86_64-w64-mingw32-windres
for tool in "$CXX" "$WINDRES"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "FAIL: $tool is missing (Debian: g++-mingw-w64-x86-64, binutils-mingw-w64-x86-64)"
    exit 1
  fi
done

OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

# Each file on its own, two at a time (each parses most of the Windows headers).
count=0
for f in "$SRC"/*.cpp; do
  count=$((count + 1))
  name=$(basename "$f")
  ( if "$CXX" -std=c++20 -fsyntax-only -Wall -Wextra -Werror -DUNICODE -D_UNICODE -I"$SRC" "$f" \
         >"$OUT/$name.log" 2>&1; then echo ok >"$OUT/$name.result"; else echo FAIL >"$OUT/$name.result"; fi ) &
  [ $((count % 2)) -eq 0 ] && wait
done
wait
if [ "$count" -eq 0 ]; then
  echo "FAIL: no Windows sources in $SRC"
  exit 1
fi
failed=0
for f in "$SRC"/*.cpp; do
  name=$(basename "$f")
  result=$(cat "$OUT/$name.result" 2>/dev/null || echo FAIL)
  echo "$result: $name"
  if [ "$result" != ok ]; then
    cat "$OUT/$name.log"
    failed=$((failed + 1))
  fi
done

if "$WINDRES" -I"$SRC" -I"$ICONS" -O res -o "$OUT/app.res" "$SRC/quenlor_app.rc" &&
   "$WINDRES" -i "$OUT/app.res" -O rc -o "$OUT/app.rc"; then
  # The icon group 101 with six pictures, and the manifest (resource 1 of type 24) with its settings.
  if grep -q '^101 14' "$OUT/app.rc" && grep -q 'Has 6 elements' "$OUT/app.rc" &&
     grep -q '^1 24' "$OUT/app.rc" && grep -q 'asInvoker' "$OUT/app.rc" && grep -q 'PerMonitorV2' "$OUT/app.rc"; then
    echo "ok: quenlor_app.rc (icon 101 in six sizes, manifest)"
  else
    echo "FAIL: quenlor_app.rc lacks the six-size icon 101 or the manifest"
    failed=$((failed + 1))
  fi
else
  echo "FAIL: quenlor_app.rc"
  failed=$((failed + 1))
fi

echo "windows sources: $((count + 1 - failed)) built, $failed failed"
[ "$failed" -eq 0 ]
