#!/usr/bin/env bash
# The best reading's accuracy on addresses made from manpages-ja's prose,
# which the ranking table (made from mecab-ipadic's word lists) never saw:
# every distinct run of kana and kanji in the Japanese manual pages is a word.
#   bench/best_reading_accuracy.sh [BUILD-DIR]   (a build with VARNOKE_BENCH=ON)
set -euo pipefail
build=${1:-build/gcc}
words=$(mktemp)
trap 'rm -f "$words"' EXIT
find /usr/share/man/ja -name '*.gz' -print0 | sort -z | xargs -0 zcat |
    LC_ALL=C.UTF-8 grep -oP '[\p{Han}\p{Hiragana}\p{Katakana}ー]{1,12}' | sort -u > "$words"
"$build/bench/best_reading_accuracy" "$words"
