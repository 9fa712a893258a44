#!/usr/bin/env bash
# The best reading's accuracy on addresses made from manpages-ja's prose,
# which the ranking table (made from mecab-ipadic's word lists) never saw:
# every distinct run of kana and kanji in the Japanese manual pages is a word.
# Then nkf (--url-input -w), one process per line as a shell loop would run
# it, on a sample of the two-word addresses of each group.
#   bench/best_reading_accuracy.sh [BUILD-DIR [SAMPLE]]   (a build with VARNOKE_BENCH=ON)
set -euo pipefail
build=${1:-build/gcc}
sample=${2:-1000}
words=$(mktemp)
trap 'rm -f "$words"' EXIT
find /usr/share/man/ja -name '*.gz' -print0 | sort -z | xargs -0 zcat |
    LC_ALL=C.UTF-8 grep -oP '[\p{Han}\p{Hiragana}\p{Katakana}ー]{1,12}' | sort -u > "$words"
"$build/bench/best_reading_accuracy" "$words"

groups=("Shift_JIS" "EUC-JP" "UTF-8" "UTF-8 path, Shift_JIS query" "UTF-8 path, EUC-JP query")
declare -a right total
while IFS=$'\t' read -r group address expected; do
    total[group]=$((${total[group]:-0} + 1))
    [ "$(printf '%s\n' "$address" | nkf --url-input -w)" = "$expected" ] &&
        right[group]=$((${right[group]:-0} + 1))
done < <("$build/bench/best_reading_accuracy" "$words" --sample "$sample")
echo "nkf --url-input -w, one process per line, on the same kind of addresses:"
for g in "${!groups[@]}"; do
    printf '%-30s %6d/%-6d %7.3f%%\n' "${groups[g]}" "${right[g]:-0}" "${total[g]}" \
        "$(echo "scale=3; 100 * ${right[g]:-0} / ${total[g]}" | bc)"
done
