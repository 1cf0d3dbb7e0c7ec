#!/usr/bin/env bash
# Sets up, builds and runs every test: scripts/test.sh [preset]
# (release unless named; "asan" builds with the sanitizers and the fuzzers).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
bash scripts/setup.sh
bash scripts/build.sh "$preset"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "build/$preset" --output-on-failure -j "$(nproc)" -LE bench
