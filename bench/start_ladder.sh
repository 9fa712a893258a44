#!/usr/bin/env bash
# Where varnoke.exe's start to a visible dialog goes beyond a minimal
# dialog's under Wine: the minimal dialog of bench/footprint, unchanged, built
# again with one more of varnoke.exe's start-up loads at each step (comctl32
# and its toolbar classes, the common controls 6 manifest, ole32), then
# varnoke.exe itself, whose step adds its own window: the template's controls,
# the toolbar, the icon, the settings and the placing. All are started in
# turns by bench/footprint's probe; each step's median and its difference to
# the step before it are printed, with the quartiles of its starts.
# Figures only, as bench/footprint.sh; run that first, for its build:
#   bench/start_ladder.sh [BUILD_DIR]   (default /tmp/varnoke-footprint)
# Environment: FOOTPRINT_RUNS (starts per step, default 21).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-/tmp/varnoke-footprint}
runs=${FOOTPRINT_RUNS:-21}
out=$build/footprint
triple=x86_64-w64-mingw32
cxx=$triple-g++-posix
flags=(-std=c++17 -O2 -Wall -Wextra -Werror -fno-exceptions -fno-rtti
    -static -static-libgcc -static-libstdc++ -mwindows)
for exe in footprint_probe minimal_dialog varnoke; do
    [ -e "$out/$exe.exe" ] || {
        echo "start_ladder: $out/$exe.exe is missing: run bench/footprint.sh $build first" >&2
        exit 1
    }
done

# ladder_step NAME DEFINES...: the minimal dialog with those steps.
ladder_step() {
    local name=$1 defines=()
    shift
    for step in "$@"; do defines+=("-D$step"); done
    $triple-windres -c 65001 "${defines[@]}" -I bench/footprint -I resources bench/footprint/start_ladder.rc \
        -O coff -o "$out/$name.res"
    $cxx "${flags[@]}" "${defines[@]}" bench/footprint/minimal_dialog.cpp \
        bench/footprint/start_ladder_imports.cpp "$out/$name.res" -o "$out/$name.exe" -lcomctl32 -lole32
    $triple-strip "$out/$name.exe"
}
ladder_step ladder_comctl LADDER_COMCTL
ladder_step ladder_manifest LADDER_COMCTL LADDER_MANIFEST
ladder_step ladder_ole LADDER_COMCTL LADDER_MANIFEST LADDER_OLE

# shellcheck source=scripts/wine-env.sh
. scripts/wine-env.sh
wine_session_open >/dev/null || exit 1
win() { winepath -w "$1" 2>/dev/null; }
steps=(minimal_dialog ladder_comctl ladder_manifest ladder_ole varnoke)
labels=("minimal dialog" "+ comctl32, toolbar classes" "+ common controls 6 manifest"
    "+ ole32" "varnoke.exe (its window)")
args=()
for step in "${steps[@]}"; do
    caption=Minimal
    [ "$step" = varnoke ] && caption=Varnoke
    args+=("$(win "$out/$step.exe")" "$caption")
done
echo "== start to a visible dialog, $runs runs of each step in turns (ms):"
times=$(wine "$out/footprint_probe.exe" start "$runs" "${args[@]}" | tr -d '\r')
printf '   %s\n' "${times//$'\n'/$'\n'   }"
step=0
while read -r line; do
    median=${line##*median }
    sorted=$(echo "${line% median*}" | tr ' ' '\n' | grep . | sort -g)
    n=$(echo "$sorted" | wc -l)
    quarter=$(((n + 3) / 4))
    q1=$(echo "$sorted" | sed -n "${quarter}p")
    q3=$(echo "$sorted" | sed -n "$((n + 1 - quarter))p")
    [ "$step" -eq 0 ] && base=$median && last=$median
    awk -v label="${labels[$step]}" -v m="$median" -v q1="$q1" -v q3="$q3" -v last="$last" -v base="$base" \
        'BEGIN { printf "   %-30s median %6.1f  quartiles %6.1f %6.1f  step %+6.1f  ratio %.2f\n",
                 label, m, q1, q3, m - last, m / base }'
    last=$median
    step=$((step + 1))
done <<<"$times"
