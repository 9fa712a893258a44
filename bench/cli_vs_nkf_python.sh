#!/usr/bin/env bash
# varnoke-cli against nkf and Python's urllib.parse on the same percent-encoded
# Japanese: decodes and encodes 5 MB and 50 MB of it, with UTF-8, Shift_JIS and
# EUC-JP escapes, checks that every tool gives the same text, and prints
# throughput and peak memory, each also as a ratio to varnoke-cli's. A naive C
# loop that turns each %XX into its byte is the reference for decoding; a
# one-text call is timed against a C program that prints one line. varnoke-cli
# runs in its UTF-8 mode, the Linux default.
#
#   bench/cli_vs_nkf_python.sh            # builds varnoke-cli (Release) first
#   VARNOKE_CLI=/path/varnoke-cli bench/cli_vs_nkf_python.sh
#
# Settings: VARNOKE_BENCH_SIZES (MB, default "5 50"), VARNOKE_BENCH_REPEAT
# (runs of the fast tools, the best counts; default 3), VARNOKE_BENCH_DIR (the
# work folder; default a new one under /tmp, removed at the end).
#
# What "the same text" means: every decoder's output, as UTF-8, is byte for
# byte the plain text that the escapes were made from (nkf and varnoke-cli
# write UTF-8; Python's str is written as UTF-8). Every encoder's output is
# byte for byte the escaped file: upper-case digits, a space as %20 (so that
# varnoke-cli runs with --upper --no-plus, and Python's quote with
# safe="/:?&=,", the characters varnoke-cli leaves literal). The plain text
# holds only characters that code page 932 and UTF-8 both have, and no "~",
# "+" or "%", whose treatment differs between the tools. nkf cannot write
# percent-encoding, so it takes part in decoding only.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
sizes=${VARNOKE_BENCH_SIZES:-5 50}
repeat=${VARNOKE_BENCH_REPEAT:-3}

# --- tools ------------------------------------------------------------------
need=()
command -v nkf >/dev/null || need+=(nkf)
[ -x /usr/bin/time ] || need+=(time)
command -v python3 >/dev/null || need+=(python3)
command -v cc >/dev/null || need+=(gcc)
if [ ${#need[@]} -gt 0 ]; then
    echo "bench: installing ${need[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${need[@]}" </dev/null
fi

if [ -n "${VARNOKE_BENCH_DIR:-}" ]; then
    work=$VARNOKE_BENCH_DIR
    mkdir -p "$work"
else
    work=$(mktemp -d /tmp/varnoke-cli-bench.XXXXXX)
    trap 'rm -rf "$work"' EXIT
fi

cli=${VARNOKE_CLI:-}
if [ -z "$cli" ]; then
    echo "bench: building varnoke-cli (Release) in $work/build"
    cmake -S "$repo" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >"$work/build.log" 2>&1 &&
        cmake --build "$work/build" --target varnoke-cli -j "$(nproc)" >>"$work/build.log" 2>&1 || {
        cat "$work/build.log" >&2
        exit 1
    }
    cli=$work/build/cli/varnoke-cli
fi

# --- data ---------------------------------------------------------------------
# Lines like the paths and queries of an access log. The same seed for every
# size, so the small set is the start of the large one.
cat >"$work/generate.py" <<'EOF'
import random, sys
from urllib.parse import quote
charset, megabytes, plain_path, escaped_path = sys.argv[1], float(sys.argv[2]), sys.argv[3], sys.argv[4]
random.seed(1103)
words = ["検索", "日本語", "東京都", "ラーメン", "カタカナ", "ひらがな", "ﾊﾝｶｸｶﾅ", "abc", "2024",
         "テスト", "漢字", "変換", "表示", "ソフト", "能力", "予定", "大阪", "ニュース", "天気",
         "地図", "履歴", "設定", "ｱｲｳｴｵ", "data", "wiki", "犬", "猫", "旅行", "写真", "動画",
         "①", "高橋", "ＡＢＣ", "ー", "、", "。"]
def fits(word):
    try:
        word.encode(charset)
        return True
    except UnicodeEncodeError:
        return False
words = [w for w in words if fits(w)]
target = int(megabytes * 1000 * 1000)
size = 0
with open(plain_path, "w", encoding="utf-8", newline="\n") as plain, \
     open(escaped_path, "w", encoding="ascii", newline="\n") as escaped:
    while size < target:
        text = ("/" + random.choice(words) + "/" +
                " ".join(random.choice(words) for _ in range(random.randint(2, 9))) +
                "?q=" + random.choice(words) + random.choice(words) +
                "&p=" + str(random.randint(1, 99)))
        line = quote(text, safe="/:?&=,", encoding=charset)
        plain.write(text + "\n")
        escaped.write(line + "\n")
        size += len(line) + 1
EOF

cat >"$work/py_decode.py" <<'EOF'
import sys
from urllib.parse import unquote
encoding = sys.argv[1]
src = open(sys.stdin.fileno(), "r", encoding="ascii", newline="\n", buffering=1 << 20)
out = open(sys.stdout.fileno(), "w", encoding="utf-8", newline="\n", buffering=1 << 20)
for line in src:
    out.write(unquote(line, encoding=encoding))
out.flush()
EOF

cat >"$work/py_encode.py" <<'EOF'
import sys
from urllib.parse import quote
encoding = sys.argv[1]
src = open(sys.stdin.fileno(), "r", encoding="utf-8", newline="\n", buffering=1 << 20)
out = open(sys.stdout.fileno(), "w", encoding="ascii", newline="\n", buffering=1 << 20)
for line in src:
    out.write(quote(line.rstrip("\n"), safe="/:?&=,", encoding=encoding))
    out.write("\n")
out.flush()
EOF

# The reference loop: each %XX is its byte, "+" a space, every other byte itself.
cat >"$work/naive_decode.c" <<'EOF'
#include <stdio.h>
static int hex(int c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
         : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
}
int main(void) {
    static char in[1 << 16], out[1 << 16];
    size_t got, used = 0, i;
    int pending = 0, high = 0, c;
    while ((got = fread(in, 1, sizeof in, stdin)) > 0) {
        for (i = 0; i < got; ++i) {
            c = (unsigned char)in[i];
            if (pending == 2) { high = hex(c); pending = 1; continue; }
            if (pending == 1) { out[used++] = (char)(high * 16 + hex(c)); pending = 0; }
            else if (c == '%') { pending = 2; continue; }
            else out[used++] = c == '+' ? ' ' : (char)c;
            if (used == sizeof out) { fwrite(out, 1, used, stdout); used = 0; }
        }
    }
    fwrite(out, 1, used, stdout);
    return 0;
}
EOF
cat >"$work/one_line.c" <<'EOF'
#include <stdio.h>
int main(void) { puts("\xe3\x81\x82"); return 0; }
EOF
cc -O2 -o "$work/naive_decode" "$work/naive_decode.c"
cc -O2 -o "$work/one_line" "$work/one_line.c"

charsets="utf8 sjis euc"
python_charset() { case $1 in utf8) echo utf-8 ;; sjis) echo cp932 ;; euc) echo euc_jp ;; esac; }
nkf_charset() { case $1 in utf8) echo UTF-8 ;; sjis) echo CP932 ;; euc) echo EUC-JP ;; esac; }

for mb in $sizes; do
    for cs in $charsets; do
        python3 "$work/generate.py" "$(python_charset "$cs")" "$mb" "$work/plain-$cs-$mb.txt" \
            "$work/escaped-$cs-$mb.txt"
    done
done

# --- measuring ----------------------------------------------------------------
# measure RUNS INPUT OUTPUT COMMAND...: sets seconds (the best run) and rss_kb
# (the largest peak resident size of the runs).
measure() {
    local runs=$1 input=$2 output=$3 best="" rss=0 start end took run_rss
    shift 3
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        /usr/bin/time -f '%M' -o "$work/rss" "$@" <"$input" >"$output" 2>"$work/stderr" || {
            echo "bench: failed: $*" >&2
            cat "$work/stderr" >&2
            exit 1
        }
        end=$(date +%s%N)
        took=$(((end - start) / 1000))
        run_rss=$(tail -n 1 "$work/rss")
        [ -z "$best" ] || [ "$took" -lt "$best" ] && best=$took
        [ "$run_rss" -gt "$rss" ] && rss=$run_rss
    done
    seconds=$(awk -v us="$best" 'BEGIN { printf "%.3f", us / 1e6 }')
    rss_kb=$rss
}

# agreement OUTPUT EXPECTED: "agrees", or where the first difference is.
agreement() {
    if cmp -s "$1" "$2"; then
        echo agrees
    else
        local line
        line=$(cmp "$1" "$2" 2>&1 | sed -n 's/.* line \([0-9]*\).*/\1/p')
        echo "DIFFERS from line ${line:-?}"
        failures=$((failures + 1))
    fi
}

failures=0
declare -A mbps rss agree
rows=()

# run KEY RUNS INPUT EXPECTED ESCAPED COMMAND...: one tool on one input.
run() {
    local key=$1 runs=$2 input=$3 expected=$4 escaped=$5
    shift 5
    measure "$runs" "$input" "$work/out" "$@"
    mbps[$key]=$(awk -v b="$(stat -c %s "$escaped")" -v s="$seconds" 'BEGIN { printf "%.1f", b / 1e6 / s }')
    rss[$key]=$rss_kb
    if [ "$expected" = - ]; then
        agree[$key]="(not compared)"
    else
        agree[$key]=$(agreement "$work/out" "$expected")
    fi
    rows+=("$key $seconds")
}

for mb in $sizes; do
    for cs in $charsets; do
        nkfcs=$(nkf_charset "$cs")
        pycs=$(python_charset "$cs")
        plain=$work/plain-$cs-$mb.txt
        escaped=$work/escaped-$cs-$mb.txt
        echo "bench: $mb MB, $cs escapes"
        run "decode/$cs/$mb/varnoke-cli" "$repeat" "$escaped" "$plain" "$escaped" "$cli" decode -c "$cs"
        run "decode/$cs/$mb/varnoke-cli-auto" "$repeat" "$escaped" - "$escaped" "$cli" decode
        run "decode/$cs/$mb/nkf" "$repeat" "$escaped" "$plain" "$escaped" \
            nkf --url-input -m0 -x --ic="$nkfcs" --oc=UTF-8
        run "decode/$cs/$mb/python" 1 "$escaped" "$plain" "$escaped" python3 "$work/py_decode.py" "$pycs"
        # The naive loop writes the escaped bytes: on UTF-8 escapes, the text itself.
        naive_expected=-
        [ "$cs" = utf8 ] && naive_expected=$plain
        run "decode/$cs/$mb/naive-C-loop" "$repeat" "$escaped" "$naive_expected" "$escaped" \
            "$work/naive_decode"
        run "encode/$cs/$mb/varnoke-cli" "$repeat" "$plain" "$escaped" "$escaped" \
            "$cli" encode -c "$cs" --upper --no-plus
        run "encode/$cs/$mb/python" 1 "$plain" "$escaped" "$escaped" python3 "$work/py_encode.py" "$pycs"
    done
done

# --- report -------------------------------------------------------------------
echo
echo "Throughput in MB of percent-encoded text per second (decode: read; encode: written);"
echo "peak resident memory. Ratios: varnoke-cli's throughput / the tool's, the tool's memory /"
echo "varnoke-cli's. varnoke-cli decodes with -c (one reading); 'auto' is Auto, not compared,"
echo "since a text that fits several encodings shows every reading."
printf '\n%-6s %-4s %4s  %-16s %8s %9s %9s %10s %10s  %s\n' \
    dir cs MB tool seconds "MB/s" "peak KB" "speed x" "memory x" output
for row in "${rows[@]}"; do
    read -r key secs <<<"$row"
    IFS=/ read -r dir cs mb tool <<<"$key"
    base="$dir/$cs/$mb/varnoke-cli"
    speed=$(awk -v v="${mbps[$base]}" -v t="${mbps[$key]}" 'BEGIN { printf "%.1f", v / t }')
    memory=$(awk -v v="${rss[$base]}" -v t="${rss[$key]}" 'BEGIN { printf "%.2f", t / v }')
    printf '%-6s %-4s %4s  %-16s %8s %9s %9s %10s %10s  %s\n' \
        "$dir" "$cs" "$mb" "$tool" "$secs" "${mbps[$key]}" "${rss[$key]}" "$speed" "$memory" "${agree[$key]}"
done

# The goals, on the largest size: decoding at least 3x nkf and 30x Python, and
# memory that does not grow with the input (the largest size against the smallest).
echo
read -r -a size_list <<<"$sizes"
small=${size_list[0]}
large=${size_list[${#size_list[@]} - 1]}
verdict() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }' && echo met || echo MISSED; }
for cs in $charsets; do
    v=${mbps[decode/$cs/$large/varnoke-cli]}
    n=$(awk -v v="$v" -v t="${mbps[decode/$cs/$large/nkf]}" 'BEGIN { printf "%.1f", v / t }')
    p=$(awk -v v="$v" -v t="${mbps[decode/$cs/$large/python]}" 'BEGIN { printf "%.1f", v / t }')
    c=$(awk -v v="$v" -v t="${mbps[decode/$cs/$large/naive-C-loop]}" 'BEGIN { printf "%.2f", v / t }')
    echo "goal: decode $cs escapes, $large MB: ${n}x nkf (3x wanted): $(verdict "$n" 3);" \
        "${p}x Python (30x wanted): $(verdict "$p" 30);" \
        "${c}x the naive C loop's speed (0.5x wanted): $(verdict "$c" 0.5)"
    for dir in decode encode; do
        s=${rss[$dir/$cs/$small/varnoke-cli]}
        l=${rss[$dir/$cs/$large/varnoke-cli]}
        # Growth within 10% counts as none: the resident size moves by a few pages.
        grows=$(awk -v s="$s" -v l="$l" 'BEGIN { print (l <= s * 1.1) ? "met" : "MISSED" }')
        echo "goal: $dir $cs memory of varnoke-cli, $small MB: $s KB, $large MB: $l KB: $grows"
    done
done
# One text on the command line, as a shell loop calls it: the best of five
# rounds of 200 calls, against a C program that prints one line.
calls() {
    local best="" start end took
    for _ in 1 2 3 4 5; do
        start=$(date +%s%N)
        for _ in $(seq 200); do "$@" >/dev/null </dev/null; done
        end=$(date +%s%N)
        took=$(((end - start) / 200000))
        [ -z "$best" ] || [ "$took" -lt "$best" ] && best=$took
    done
    echo "$best"
}
if [ "$("$cli" decode %E3%81%82)" != "$("$work/one_line")" ]; then
    echo "bench: varnoke-cli decode %E3%81%82 does not give the C program's line" >&2
    failures=$((failures + 1))
fi
cli_us=$(calls "$cli" decode %E3%81%82)
c_us=$(calls "$work/one_line")
ratio=$(awk -v a="$cli_us" -v b="$c_us" 'BEGIN { printf "%.2f", a / b }')
echo "goal: one text, varnoke-cli decode %E3%81%82: ${cli_us} us a call, the one-line C" \
    "program ${c_us} us: ${ratio}x (1.5x at most wanted):" \
    "$(awk -v r="$ratio" 'BEGIN { exit !(r <= 1.5) }' && echo met || echo MISSED)"

# --- standard rules against the window's -------------------------------------
# On the largest size, in the same run: decode with -c by standard rules (the
# default) against --rules window, within a tenth wanted; and decode with
# detection by standard rules (every charset reads every line, the readings
# ranked, the best alone on each line) beside the window's detection, a
# figure (the ranking's own share is measured by standard_readings_bench,
# BestReading against ThreeReadings). Both standard outputs are the plain text.
echo
for cs in $charsets; do
    plain=$work/plain-$cs-$large.txt
    escaped=$work/escaped-$cs-$large.txt
    run "rules/$cs/$large/window" "$repeat" "$escaped" "$plain" "$escaped" \
        "$cli" decode --rules window -c "$cs"
    run "rules/$cs/$large/standard" "$repeat" "$escaped" "$plain" "$escaped" \
        "$cli" decode --rules standard -c "$cs"
    run "rules/$cs/$large/standard-auto" "$repeat" "$escaped" "$plain" "$escaped" \
        "$cli" decode --rules standard
    run "rules/$cs/$large/window-auto" "$repeat" "$escaped" - "$escaped" \
        "$cli" decode --rules window
    w=${mbps[rules/$cs/$large/window]}
    s=${mbps[rules/$cs/$large/standard]}
    a=${mbps[rules/$cs/$large/standard-auto]}
    b=${mbps[rules/$cs/$large/window-auto]}
    slower=$(awk -v w="$w" -v s="$s" 'BEGIN { printf "%.2f", w / s }')
    detection=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", b / a }')
    echo "goal: decode $cs escapes, $large MB, -c: standard rules $s MB/s, window rules $w MB/s:" \
        "${slower}x the window's time (1.1x at most wanted):" \
        "$(awk -v r="$slower" 'BEGIN { exit !(r <= 1.1) }' && echo met || echo MISSED);" \
        "${agree[rules/$cs/$large/standard]}"
    echo "figure: decode $cs escapes, $large MB, with detection: standard rules $a MB/s" \
        "(${agree[rules/$cs/$large/standard-auto]}), window rules $b MB/s: ${detection}x its time"
done

if [ "$failures" -gt 0 ]; then
    echo "bench: $failures outputs differ from the expected text" >&2
    exit 1
fi
