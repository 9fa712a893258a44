#!/usr/bin/env bash
# Reports the footprint of varnoke.exe under Wine: the size of the stripped
# release build and the DLLs it imports, its start to a visible dialog beside
# a minimal dialog program built here with the same compiler and flags, and
# Decode and Encode of a large text through its real window with the memory
# its process used. Figures only: nothing here passes or fails on them.
#   bench/footprint.sh [BUILD_DIR]   (default /tmp/varnoke-footprint)
# Environment: FOOTPRINT_RUNS (start runs, default 21), FOOTPRINT_DECODE_KIB
# (default 400), FOOTPRINT_ENCODE_KIB (default 64), FOOTPRINT_CONVERT_RUNS (3).
# Wine carries no message of more than about 1 MB between processes, so the
# escaped text that Decode gets (2.4 times its text) stays below that; the
# Encode result is one line, which Wine's edit box wraps at a cost that grows
# with its square even in the widened box, hence its smaller size.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-/tmp/varnoke-footprint}
runs=${FOOTPRINT_RUNS:-21}
decode_kib=${FOOTPRINT_DECODE_KIB:-400}
encode_kib=${FOOTPRINT_ENCODE_KIB:-64}
convert_runs=${FOOTPRINT_CONVERT_RUNS:-3}
triple=x86_64-w64-mingw32
cxx=$triple-g++-posix
flags=(-std=c++17 -O2 -Wall -Wextra -Werror -fno-exceptions -fno-rtti
    -static -static-libgcc -static-libstdc++)

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target varnoke >/dev/null
out=$build/footprint
mkdir -p "$out"
$triple-strip -o "$out/varnoke.exe" "$build/shell/varnoke.exe"

$triple-windres -c 65001 bench/footprint/minimal_dialog.rc -O coff -o "$out/minimal_dialog.res"
$cxx "${flags[@]}" -mwindows bench/footprint/minimal_dialog.cpp "$out/minimal_dialog.res" \
    -o "$out/minimal_dialog.exe"
$triple-strip "$out/minimal_dialog.exe"
# The probe drives the window with the tests' own driver.
$cxx "${flags[@]}" -Iresources -Itests/support bench/footprint/footprint_probe.cpp \
    tests/support/{process_dialog,program_copy,remote_block,varnoke_window,window_wait,windows_paths}.cpp \
    -o "$out/footprint_probe.exe" -lpsapi

size=$(stat -c %s "$out/varnoke.exe")
echo "== varnoke.exe, release, stripped: $size bytes ($((size / 1024)) KiB; goal 96 KiB, CI fails above 128 KiB)"
echo "== imported DLLs:"
$triple-objdump -p "$out/varnoke.exe" | sed -n 's/^\tDLL Name: //p' | sort | sed 's/^/   /'
scripts/check-imports "$out/varnoke.exe" | sed -n 's/.*; on first use: /   and on first use: /p'

# shellcheck source=scripts/wine-env.sh
. scripts/wine-env.sh
wine_session_open >/dev/null || exit 1
win() { winepath -w "$1" 2>/dev/null; }
probe() { wine "$out/footprint_probe.exe" "$@"; }

echo "== start to a visible dialog, $runs runs each, taking turns after one untimed start each (ms):"
times=$(probe start "$runs" "$(win "$out/minimal_dialog.exe")" Minimal "$(win "$out/varnoke.exe")" Varnoke)
minimal=$(echo "$times" | sed -n 1p)
varnoke=$(echo "$times" | sed -n 2p)
echo "   minimal dialog: $minimal"
echo "   varnoke.exe:    $varnoke"
m=$(echo "$minimal" | sed -n 's/.*median //p')
v=$(echo "$varnoke" | sed -n 's/.*median //p')
echo "   median: minimal $m ms, varnoke $v ms, ratio $(awk "BEGIN { printf \"%.2f\", $v / $m }") (goal 1.3)"

echo "== Decode of $decode_kib KiB and Encode of $encode_kib KiB of Japanese text through the window:"
probe convert "$(win "$out/varnoke.exe")" "$decode_kib" "$encode_kib" "$convert_runs"
