#!/usr/bin/env bash
# The peak memory of varnoke-cli on one long line of standard input, in each
# of its decoding modes, as a multiple of the line's size: a line must be held
# whole (a detection looks at all of it), so about twice its size is the most
# a mode should take. Four lines, each of VARNOKE_LONG_LINE_MB (default 50)
# megabytes: Shift_JIS, EUC-JP and UTF-8 escapes of Japanese text, and a mix
# of UTF-8 and Shift_JIS escapes, ASCII and raw (not UTF-8) bytes. Figures
# only: nothing here passes or fails on them.
#
#   bench/long_line_memory.sh            # builds varnoke-cli (Release) first
#   VARNOKE_CLI=/path/varnoke-cli bench/long_line_memory.sh
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
megabytes=${VARNOKE_LONG_LINE_MB:-50}
[ -x /usr/bin/time ] || { echo "bench: /usr/bin/time is needed (Debian package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli=${VARNOKE_CLI:-}
if [ -z "$cli" ]; then
    cmake -S "$repo" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$work/build" --target varnoke-cli >/dev/null
    cli=$work/build/cli/varnoke-cli
fi

python3 - "$megabytes" "$work" <<'EOF'
import random, sys
from urllib.parse import quote
megabytes, work = float(sys.argv[1]), sys.argv[2]
random.seed(1103)
words = ["検索", "日本語", "東京都", "ラーメン", "カタカナ", "ひらがな", "ﾊﾝｶｸｶﾅ", "テスト",
         "漢字", "変換", "表示", "大阪", "ニュース", "天気", "地図", "設定", "旅行", "写真"]
target = int(megabytes * 1000 * 1000)

def line(name, piece):
    pieces, size = [], 0
    while size < target:
        text = piece()
        pieces.append(text)
        size += len(text)
    with open(f"{work}/{name}.line", "wb") as out:
        out.write(b"".join(pieces) + b"\n")

def escaped(charset):
    return lambda: quote("/" + random.choice(words) + "?q=" + random.choice(words),
                         safe="/?=", encoding=charset).encode("ascii")

def mixed():
    kind = random.random()
    if kind < 0.4:
        return escaped("utf-8")()
    if kind < 0.7:
        return escaped("shift_jis")()
    if kind < 0.85:
        return b"&page=" + str(random.randint(1, 999)).encode("ascii")
    return random.choice(words).encode("euc_jp")  # raw bytes, not UTF-8

line("sjis", escaped("shift_jis"))
line("euc", escaped("euc_jp"))
line("utf8", escaped("utf-8"))
line("mixed", mixed)
EOF

modes=("-c utf8" "-c sjis" "-c euc" "" "--one-line" "--tsv"
    "--rules window -c utf8" "--rules window" "--rules window --tsv")
printf '%-24s' "decode"
for kind in sjis euc utf8 mixed; do printf '%16s' "$kind"; done
echo
for mode in "${modes[@]}"; do
    printf '%-24s' "${mode:-(Auto)}"
    for kind in sjis euc utf8 mixed; do
        file=$work/$kind.line
        # shellcheck disable=SC2086 # a mode is its words
        /usr/bin/time -f %M -o "$work/rss" "$cli" decode $mode <"$file" >/dev/null 2>&1 || true
        kib=$(tail -n 1 "$work/rss")
        size=$(stat -c %s "$file")
        printf '%16s' "$(awk -v k="$kib" -v s="$size" \
            'BEGIN { printf "%.0f MB %.2fx", k * 1024 / 1e6, k * 1024 / s }')"
    done
    echo
done
echo "(peak resident size by /usr/bin/time; each line is $megabytes MB)"
