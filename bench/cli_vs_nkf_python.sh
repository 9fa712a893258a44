#!/usr/bin/env bash
# varnoke-cli against nkf and Python's urllib.parse on the same percent-encoded
# Japanese: decodes and encodes 5 MB and 50 MB of it, with UTF-8, Shift_JIS and
# EUC-JP escapes, checks that every tool gives the same text, and prints
# throughput and peak memory, each also as a ratio to varnoke-cli's. Three
# kinds of file: the project's own (nearly every byte escaped, long lines), an
# ordinary log's (about 80 % of the bytes in escapes, lines of about 130
# bytes, some of plain ASCII) and the same with lines of about 20 bytes.
# Beside the tools, `cat` and two naive C loops that turn each %XX into its
# byte (one through stdio, one reading 256 KiB blocks) show what the machine
# can do. The tools of one file run in turns, one run of each a round, all
# pinned to one processor, and every ratio is the median of the rounds' with
# their spread (lowest to highest), since other work on the machine moves
# single runs by a fifth. A one-text call is timed against a C program that
# prints one line. varnoke-cli runs in its UTF-8 mode, the Linux default.
#
#   bench/cli_vs_nkf_python.sh            # builds varnoke-cli (Release) first
#   VARNOKE_CLI=/path/varnoke-cli bench/cli_vs_nkf_python.sh
#
# Settings: VARNOKE_BENCH_SIZES (MB, default "5 50"), VARNOKE_BENCH_KINDS (the
# kinds of file, default "project log short"), VARNOKE_BENCH_REPEAT (rounds;
# the fast tools run once a round, Python in the first only; default 5),
# VARNOKE_BENCH_CPU (the processor every run is pinned to; default the last),
# VARNOKE_BENCH_DIR (the work folder; default a new one under /tmp, removed at
# the end).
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
kinds=${VARNOKE_BENCH_KINDS:-project log short}
repeat=${VARNOKE_BENCH_REPEAT:-5}
cpu=${VARNOKE_BENCH_CPU:-$(($(nproc) - 1))}

# --- tools ------------------------------------------------------------------
need=()
command -v nkf >/dev/null || need+=(nkf)
[ -x /usr/bin/time ] || need+=(time)
command -v python3 >/dev/null || need+=(python3)
command -v cc >/dev/null || need+=(gcc)
command -v taskset >/dev/null || need+=(util-linux)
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
# size, so the small set is the start of the large one. The generator tells
# each file's lines, their length and the share of bytes in escapes.
cat >"$work/generate.py" <<'EOF'
import random, sys
from urllib.parse import quote
charset, megabytes, plain_path, escaped_path = sys.argv[1], float(sys.argv[2]), sys.argv[3], sys.argv[4]
# The project's lines (paths and queries, nearly all escaped), or an ordinary
# log's ("log": a share of pure-ASCII lines, about 130 bytes a line) or the
# same with lines of about 20 bytes ("short").
style = sys.argv[5] if len(sys.argv) > 5 else "project"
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
def escape(text):
    return quote(text, safe="/:?&=,", encoding=charset)
def project_text():
    return ("/" + random.choice(words) + "/" +
            " ".join(random.choice(words) for _ in range(random.randint(2, 9))) +
            "?q=" + random.choice(words) + random.choice(words) +
            "&p=" + str(random.randint(1, 99)))
ascii_paths = ["/static/js/app.min.js", "/images/logo.png", "/api/v2/items", "/index.html",
               "/css/site.css", "/favicon.ico", "/robots.txt", "/feed/atom.xml", "/login"]
ascii_keys = ["id", "page", "sort", "ref", "lang", "utm_source", "v"]
def log_text(mean):
    length = max(6, int(random.gauss(mean, mean / 4)))
    if random.random() < 0.12:
        text = random.choice(ascii_paths)
        sep = "?"
        while len(text) < length:
            text += sep + random.choice(ascii_keys) + "=" + str(random.randint(1, 99999))
            sep = "&"
        return text
    text = "/" + random.choice(words)
    while True:
        longer = text + random.choice(["/", " ", " ", "?q=", "&k="]) + random.choice(words)
        if len(escape(longer)) > length:
            return text
        text = longer
mean = {"log": 140, "short": 20}.get(style)
target = int(megabytes * 1000 * 1000)
size = escaped_bytes = lines = ascii_lines = 0
with open(plain_path, "w", encoding="utf-8", newline="\n") as plain, \
     open(escaped_path, "w", encoding="ascii", newline="\n") as escaped:
    while size < target:
        text = project_text() if mean is None else log_text(mean)
        line = escape(text)
        plain.write(text + "\n")
        escaped.write(line + "\n")
        size += len(line) + 1
        escaped_bytes += 3 * line.count("%")
        lines += 1
        ascii_lines += "%" not in line
print(f"{style} {charset}: {lines} lines of {size / lines:.0f} bytes on average, "
      f"{100 * escaped_bytes / size:.0f} % of bytes in escapes, "
      f"{100 * ascii_lines / lines:.0f} % of lines without one", file=sys.stderr)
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
# The same in 256 KiB blocks, read and written with no stdio between.
cat >"$work/naive_block_decode.c" <<'EOF'
#include <unistd.h>
static int hex(int c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
         : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 0;
}
static int put(const char *p, size_t n) {
    while (n > 0) {
        ssize_t w = write(1, p, n);
        if (w <= 0) return 0;
        p += w;
        n -= (size_t)w;
    }
    return 1;
}
int main(void) {
    static char in[1 << 18], out[1 << 18];
    ssize_t got;
    size_t used, i;
    int pending = 0, high = 0, c;
    while ((got = read(0, in, sizeof in)) > 0) {
        used = 0;
        for (i = 0; i < (size_t)got; ++i) {
            c = (unsigned char)in[i];
            if (pending == 2) { high = hex(c); pending = 1; continue; }
            if (pending == 1) { out[used++] = (char)(high * 16 + hex(c)); pending = 0; }
            else if (c == '%') { pending = 2; continue; }
            else out[used++] = c == '+' ? ' ' : (char)c;
        }
        if (!put(out, used)) return 1;
    }
    return got < 0;
}
EOF
cc -O2 -o "$work/naive_decode" "$work/naive_decode.c"
cc -O2 -o "$work/naive_block_decode" "$work/naive_block_decode.c"
cc -O2 -o "$work/one_line" "$work/one_line.c"

charsets="utf8 sjis euc"
python_charset() { case $1 in utf8) echo utf-8 ;; sjis) echo cp932 ;; euc) echo euc_jp ;; esac; }
nkf_charset() { case $1 in utf8) echo UTF-8 ;; sjis) echo CP932 ;; euc) echo EUC-JP ;; esac; }

# A file's name: its size, after its kind unless it is the project's.
file_name() { if [ "$1" = project ]; then echo "$2"; else echo "$1-$2"; fi; }
for kind in $kinds; do
    for mb in $sizes; do
        for cs in $charsets; do
            file=$(file_name "$kind" "$mb")
            python3 "$work/generate.py" "$(python_charset "$cs")" "$mb" "$work/plain-$cs-$file.txt" \
                "$work/escaped-$cs-$file.txt" "$kind"
        done
    done
done

# --- measuring ----------------------------------------------------------------
# Each tool is given with `run`, and the tools given since the last `run_turns`
# run there in turns: round after round, one run of each tool a round (Python,
# slow, in the first round only), every run pinned to processor $cpu. Output
# goes to /dev/null while timed (cat would otherwise copy file to file inside
# the kernel); one untimed run first writes it to a file to be compared.
pin=(taskset -c "$cpu")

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
# Per tool (KEY dir/cs/file/tool): the seconds of each round (space-separated,
# "-" for a round it sat out), the bytes of escaped text it stands for, the
# throughput of its best run, its largest peak resident size, its agreement.
declare -A times bytes mbps rss agree
declare -A job_runs job_input job_expected job_command
jobs=()
rows=()

# run KEY RUNS INPUT EXPECTED ESCAPED COMMAND...: one tool on one input, RUNS
# rounds (1: the first only), compared with EXPECTED ("-": not compared); its
# throughput counts the bytes of ESCAPED.
run() {
    local key=$1
    job_runs[$key]=$2
    job_input[$key]=$3
    job_expected[$key]=$4
    bytes[$key]=$(stat -c %s "$5")
    shift 5
    job_command[$key]=$(printf '%q ' "$@")
    jobs+=("$key")
}

# once KEY OUTPUT: one run of a tool; sets took (microseconds) and run_rss (KB).
once() {
    local start end
    start=$(date +%s%N)
    eval "${pin[*]} /usr/bin/time -f %M -o \"\$work/rss\" ${job_command[$1]}" \
        <"${job_input[$1]}" >"$2" 2>"$work/stderr" || {
        echo "bench: failed: ${job_command[$1]}" >&2
        cat "$work/stderr" >&2
        exit 1
    }
    end=$(date +%s%N)
    took=$(((end - start) / 1000))
    run_rss=$(tail -n 1 "$work/rss")
}

run_turns() {
    local key round best
    for key in "${jobs[@]}"; do
        once "$key" "$work/out"
        if [ "${job_expected[$key]}" = - ]; then
            agree[$key]="(not compared)"
        else
            agree[$key]=$(agreement "$work/out" "${job_expected[$key]}")
        fi
        times[$key]=""
        rss[$key]=0
    done
    for round in $(seq "$repeat"); do
        for key in "${jobs[@]}"; do
            if [ "$round" -gt "${job_runs[$key]}" ]; then
                times[$key]+="- "
                continue
            fi
            once "$key" /dev/null
            times[$key]+="$(awk -v us="$took" 'BEGIN { printf "%.4f", us / 1e6 }') "
            [ "$run_rss" -gt "${rss[$key]}" ] && rss[$key]=$run_rss
        done
    done
    for key in "${jobs[@]}"; do
        best=$(tr ' ' '\n' <<<"${times[$key]}" | grep -v -e - -e '^$' | sort -g | head -n 1)
        mbps[$key]=$(awk -v b="${bytes[$key]}" -v s="$best" 'BEGIN { printf "%.1f", b / 1e6 / s }')
        rows+=("$key $best")
    done
    jobs=()
}

# ratio A B: A's time per byte over B's, round by round where both ran: the
# median, then lowest-highest ("2.31 (2.20-2.45)"). Over 1 (A slower) means B
# is that many times faster.
ratio() {
    awk -v a="${times[$1]}" -v b="${times[$2]}" -v ba="${bytes[$1]}" -v bb="${bytes[$2]}" '
        BEGIN {
            n = split(a, ta, " "); split(b, tb, " "); k = 0
            for (i = 1; i <= n; ++i)
                if (ta[i] != "-" && tb[i] != "-") r[++k] = (ta[i] / ba) / (tb[i] / bb)
            if (k == 0) { print "?"; exit }
            for (i = 2; i <= k; ++i)
                for (j = i; j > 1 && r[j - 1] > r[j]; --j) { t = r[j]; r[j] = r[j - 1]; r[j - 1] = t }
            m = k % 2 ? r[(k + 1) / 2] : (r[k / 2] + r[k / 2 + 1]) / 2
            printf "%.2f (%.2f-%.2f)", m, r[1], r[k]
        }'
}

# median_of "M (L-H)": M.
median_of() { echo "${1%% *}"; }

for kind in $kinds; do
    for mb in $sizes; do
        file=$(file_name "$kind" "$mb")
        for cs in $charsets; do
            nkfcs=$(nkf_charset "$cs")
            pycs=$(python_charset "$cs")
            plain=$work/plain-$cs-$file.txt
            escaped=$work/escaped-$cs-$file.txt
            echo "bench: $file, $cs escapes"
            run "decode/$cs/$file/varnoke-cli" "$repeat" "$escaped" "$plain" "$escaped" "$cli" decode -c "$cs"
            run "decode/$cs/$file/varnoke-cli-auto" "$repeat" "$escaped" - "$escaped" "$cli" decode
            run "decode/$cs/$file/varnoke-cli-one-line" "$repeat" "$escaped" - "$escaped" \
                "$cli" decode --one-line
            run "decode/$cs/$file/varnoke-cli-tsv" "$repeat" "$escaped" - "$escaped" \
                "$cli" decode --tsv -c "$cs"
            run "decode/$cs/$file/nkf" "$repeat" "$escaped" "$plain" "$escaped" \
                nkf --url-input -m0 -x --ic="$nkfcs" --oc=UTF-8
            run "decode/$cs/$file/python" 1 "$escaped" "$plain" "$escaped" python3 "$work/py_decode.py" "$pycs"
            # The naive loops write the escaped bytes: on UTF-8 escapes, the text itself.
            naive_expected=-
            [ "$cs" = utf8 ] && naive_expected=$plain
            run "decode/$cs/$file/naive-C-loop" "$repeat" "$escaped" "$naive_expected" "$escaped" \
                "$work/naive_decode"
            run "decode/$cs/$file/naive-block-loop" "$repeat" "$escaped" "$naive_expected" "$escaped" \
                "$work/naive_block_decode"
            run "decode/$cs/$file/cat" "$repeat" "$escaped" "$escaped" "$escaped" cat
            # 20-byte lines against 130-byte ones: the log's file of the same size beside.
            if [ "$kind" = short ] && [[ " $kinds " == *" log "* ]]; then
                run "decode/$cs/$file/varnoke-cli-log-lines" "$repeat" "$work/escaped-$cs-log-$mb.txt" \
                    "$work/plain-$cs-log-$mb.txt" "$work/escaped-$cs-log-$mb.txt" "$cli" decode -c "$cs"
            fi
            run "encode/$cs/$file/varnoke-cli" "$repeat" "$plain" "$escaped" "$escaped" \
                "$cli" encode -c "$cs" --upper --no-plus
            # The same text encoded to UTF-8 escapes, for the cost of the charset.
            [ "$cs" = utf8 ] || run "encode/$cs/$file/varnoke-cli-utf8" "$repeat" "$plain" - "$escaped" \
                "$cli" encode -c utf8 --upper --no-plus
            run "encode/$cs/$file/python" 1 "$plain" "$escaped" "$escaped" python3 "$work/py_encode.py" "$pycs"
            run_turns
        done
    done
done
# Any tool given after the loops above runs here.
[ ${#jobs[@]} -eq 0 ] || run_turns

# --- report -------------------------------------------------------------------
echo
echo "Throughput in MB of percent-encoded text per second, the best round (decode: read;"
echo "encode: written); peak resident memory. Ratios: the tool's time per byte / varnoke-cli's"
echo "in the same round (over 1: varnoke-cli is faster), median (lowest-highest) of $repeat rounds"
echo "on processor $cpu; the tool's memory / varnoke-cli's. varnoke-cli decodes with -c (one"
echo "reading); 'auto', 'one-line' and 'tsv' are not compared, since a text that fits several"
echo "encodings shows every reading. $(grep -m 1 'model name' /proc/cpuinfo | sed 's/.*: //')."
printf '\n%-6s %-4s %-9s %-22s %8s %8s %9s %-19s %8s  %s\n' \
    dir cs file tool seconds "MB/s" "peak KB" "time x (spread)" "memory x" output
for row in "${rows[@]}"; do
    read -r key secs <<<"$row"
    IFS=/ read -r dir cs file tool <<<"$key"
    base="$dir/$cs/$file/varnoke-cli"
    memory=$(awk -v v="${rss[$base]}" -v t="${rss[$key]}" 'BEGIN { printf "%.2f", t / v }')
    printf '%-6s %-4s %-9s %-22s %8s %8s %9s %-19s %8s  %s\n' "$dir" "$cs" "$file" "$tool" "$secs" \
        "${mbps[$key]}" "${rss[$key]}" "$(ratio "$key" "$base")" "$memory" "${agree[$key]}"
done

# The goals, on the largest size of each kind: decoding at least 3x nkf and
# 30x Python and half of cat's throughput; detection and --one-line within 1.2x
# a fixed charset's time, --tsv within 1.3x; encode -c sjis within 1.3x of
# -c utf8 on the same text; 20-byte lines within 1.2x the time per byte of
# 130-byte ones; and memory that does not grow with the input (the largest
# size against the smallest).
echo
read -r -a size_list <<<"$sizes"
small=${size_list[0]}
large=${size_list[${#size_list[@]} - 1]}
verdict() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }' && echo met || echo MISSED; }
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }' && echo met || echo MISSED; }
for kind in $kinds; do
    file=$(file_name "$kind" "$large")
    for cs in $charsets; do
        d=decode/$cs/$file
        n=$(ratio "$d/nkf" "$d/varnoke-cli")
        p=$(ratio "$d/python" "$d/varnoke-cli")
        c=$(ratio "$d/naive-block-loop" "$d/varnoke-cli")
        k=$(ratio "$d/cat" "$d/varnoke-cli")
        echo "goal: decode $cs escapes, $file: ${n}x nkf (3x wanted): $(verdict "$(median_of "$n")" 3);" \
            "${p}x Python (30x wanted): $(verdict "$(median_of "$p")" 30);" \
            "the block-reading naive loop's time ${c}x varnoke-cli's;" \
            "${k} of cat's throughput (0.5 wanted): $(verdict "$(median_of "$k")" 0.5)"
        for mode in auto:1.2 one-line:1.2 tsv:1.3; do
            r=$(ratio "$d/varnoke-cli-${mode%%:*}" "$d/varnoke-cli")
            echo "goal: decode $cs escapes, $file: ${mode%%:*} takes ${r}x the time of -c $cs" \
                "(${mode##*:}x at most wanted): $(at_most "$(median_of "$r")" "${mode##*:}")"
        done
        if [ "$cs" != utf8 ]; then
            r=$(ratio "encode/$cs/$file/varnoke-cli" "encode/$cs/$file/varnoke-cli-utf8")
            echo "goal: encode -c $cs, $file: ${r}x the time of -c utf8 on the same text" \
                "(1.3x at most wanted): $(at_most "$(median_of "$r")" 1.3)"
        fi
        if [ -n "${times[$d/varnoke-cli-log-lines]:-}" ]; then
            r=$(ratio "$d/varnoke-cli" "$d/varnoke-cli-log-lines")
            echo "goal: decode -c $cs, $file: a byte of short lines takes ${r}x the time of one" \
                "of the log's (1.2x at most wanted): $(at_most "$(median_of "$r")" 1.2)"
        fi
        for dir in decode encode; do
            s=${rss[$dir/$cs/$(file_name "$kind" "$small")/varnoke-cli]}
            l=${rss[$dir/$cs/$file/varnoke-cli]}
            # Growth within 10% counts as none: the resident size moves by a few pages.
            grows=$(awk -v s="$s" -v l="$l" 'BEGIN { print (l <= s * 1.1) ? "met" : "MISSED" }')
            echo "goal: $dir $cs memory of varnoke-cli, $kind, $small MB: $s KB, $large MB: $l KB: $grows"
        done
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
# On the first kind of file, of the largest size, in the same run: decode
# with -c by standard rules (the default) against --rules window, within a
# tenth wanted; and decode with
# detection by standard rules (every charset reads every line, the readings
# ranked, the best alone on each line) beside the window's detection, a
# figure (the ranking's own share is measured by standard_readings_bench,
# BestReading against ThreeReadings). Both standard outputs are the plain text.
echo
rules_file=$(file_name "${kinds%% *}" "$large")  # the first kind's, of the largest size
for cs in $charsets; do
    plain=$work/plain-$cs-$rules_file.txt
    escaped=$work/escaped-$cs-$rules_file.txt
    run "rules/$cs/$large/window" "$repeat" "$escaped" "$plain" "$escaped" \
        "$cli" decode --rules window -c "$cs"
    run "rules/$cs/$large/standard" "$repeat" "$escaped" "$plain" "$escaped" \
        "$cli" decode --rules standard -c "$cs"
    run "rules/$cs/$large/standard-auto" "$repeat" "$escaped" "$plain" "$escaped" \
        "$cli" decode --rules standard
    run "rules/$cs/$large/window-auto" "$repeat" "$escaped" - "$escaped" \
        "$cli" decode --rules window
    run_turns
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
