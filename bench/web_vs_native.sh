#!/usr/bin/env bash
# The web page's engine as WebAssembly (in Node) against the same functions
# built natively, on the same 1 MiB texts, and the page's longest task when
# it decodes 1 MiB in headless Chromium. Builds what it needs first:
#   build/bench-web-native  the native functions, optimised, no sanitizers
#   build/web               the module and the page (as scripts/test does)
# Not part of the tests: it reports figures, it never fails on one.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

cmake -S . -B build/bench-web-native -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNOKE_BENCH=ON >/dev/null
cmake --build build/bench-web-native --target varnoke_web_exports_timing >/dev/null
[ -f build/web/CMakeCache.txt ] ||
    cmake -S . -B build/web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake >/dev/null
cmake --build build/web >/dev/null

# Both engines on one and the same processor, so that neither meets a busier
# or slower one than the other; the page with all of them, as a browser runs.
taskset -c "$(($(nproc) - 1))" node bench/web_vs_native.mjs \
    --module build/web/web/varnoke.wasm \
    --native build/bench-web-native/bench/varnoke_web_exports_timing
node bench/web_vs_native.mjs \
    --module build/web/web/varnoke.wasm \
    --page build/web/web/varnoke.html \
    --node-modules build/web/tests/web/npm
echo "varnoke.html: $(stat -c %s build/web/web/varnoke.html) bytes"
