#!/usr/bin/env bash
# Builds the Release preset and runs every benchmark, each beside its baseline.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
ctest --preset bench
