#!/usr/bin/env bash
# Sets up, builds and runs every test: scripts/test.sh [preset]
# (release unless named; "asan" builds with the sanitizers and the fuzzers).
# The test presets run on the offscreen platform and leave the benchmarks out.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
bash scripts/setup.sh test
bash scripts/build.sh "$preset"
ctest --preset "$preset" -j "$(nproc)"
