#!/bin/sh
# What the window tests ask of the X display, which no Windows call reaches:
# screenshots and pixels as the screen shows them, and a real pointer for drag
# and drop. The test program (under Wine) starts this script and waits for the
# result file, which appears whole (written aside, then renamed).
#   x11-helper.sh RESULT shot PNG [WxH+X+Y]
#   x11-helper.sh RESULT pixels PNG WxH+X+Y X Y [X Y ...]   -> "RRGGBB RRGGBB ..."
#     (the points are given within the area, which alone is taken from the screen)
#   x11-helper.sh RESULT drag X1 Y1 X2 Y2           -> "ok"
#   x11-helper.sh RESULT move X Y                   -> "ok"
#   x11-helper.sh RESULT keys XDOTOOL-ARGS...       -> "ok" (keydown ctrl key e ...)
result=$1
verb=$2
shift 2
part="$result.part"

convert=convert
[ -x /usr/bin/convert ] && convert=/usr/bin/convert

finish() {
    mv -f "$part" "$result"
    exit 0
}
fail() {
    echo "error: $*" >"$part"
    finish
}

case $verb in
shot)
    png=$1
    if [ -n "$2" ]; then
        import -window root -crop "$2" +repage "$png" 2>"$part.log" || fail "import: $(cat "$part.log")"
    else
        import -window root "$png" 2>"$part.log" || fail "import: $(cat "$part.log")"
    fi
    echo ok >"$part"
    ;;
pixels)
    png=$1
    area=$2
    shift 2
    import -window root -crop "$area" +repage "$png" 2>"$part.log" || fail "import: $(cat "$part.log")"
    format=
    while [ $# -ge 2 ]; do
        format="$format%[hex:u.p{$1,$2}] "
        shift 2
    done
    "$convert" "$png" -format "$format" info: >"$part" 2>"$part.log" || fail "convert: $(cat "$part.log")"
    ;;
drag)
    # Press on the source, then move in steps so that the drag loop sees the
    # pointer leave the source and pass over the target before the release.
    x1=$1 y1=$2 x2=$3 y2=$4
    steps=
    for step in 1 2 3 4 5 6 7 8; do
        steps="$steps mousemove $((x1 + (x2 - x1) * step / 8)) $((y1 + (y2 - y1) * step / 8)) sleep 0.04"
    done
    # shellcheck disable=SC2086
    xdotool mousemove "$x1" "$y1" sleep 0.1 mousedown 1 sleep 0.15 $steps \
        mousemove "$x2" "$y2" sleep 0.15 mouseup 1 2>"$part.log" || fail "xdotool: $(cat "$part.log")"
    echo ok >"$part"
    ;;
move)
    xdotool mousemove "$1" "$2" || fail "xdotool mousemove"
    echo ok >"$part"
    ;;
keys)
    xdotool "$@" 2>"$part.log" || fail "xdotool $*: $(cat "$part.log")"
    echo ok >"$part"
    ;;
*)
    fail "unknown request $verb"
    ;;
esac
rm -f "$part.log"
finish
