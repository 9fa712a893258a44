#!/usr/bin/env bash
# The npm package varnoke as a program uses it: what its import costs in a
# fresh Node, and a 1 MiB decode through its decode() against the native
# engine, both as the command line runs it (varnoke-cli on the same line) and
# as the same module functions built natively. Builds what it needs first:
#   build/bench-web-native  varnoke-cli and those functions, optimised, no sanitizers
#   build/web               the module and the package's tarball (as scripts/test does)
# Not part of the tests: it reports figures, it never fails on one.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"

cmake -S . -B build/bench-web-native -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNOKE_BENCH=ON >/dev/null
cmake --build build/bench-web-native --target varnoke-cli varnoke_web_exports_timing >/dev/null
[ -f build/web/CMakeCache.txt ] ||
    cmake -S . -B build/web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-wasi.cmake >/dev/null
cmake --build build/web --target varnoke_npm_package >/dev/null

tarball=$(ls build/web/web/npm/varnoke-*.tgz)
folder=$(mktemp -d /tmp/varnoke-npm-bench.XXXXXX)
trap 'rm -rf "$folder"' EXIT
echo '{ "private": true }' >"$folder/package.json"
npm install --prefix "$folder" --offline --no-audit --no-fund --loglevel=error "$PWD/$tarball" >/dev/null
echo "$(basename "$tarball"): $(stat -c %s "$tarball") bytes"

# One processor for every side, so that none meets a busier one.
taskset -c "$(($(nproc) - 1))" node bench/npm_package.mjs --package "$folder/node_modules/varnoke" \
    --cli build/bench-web-native/cli/varnoke-cli \
    --native build/bench-web-native/bench/varnoke_web_exports_timing
