#!/usr/bin/env bash
# Configures and builds one preset (release unless named): scripts/build.sh [preset]
# Warnings are errors when CI is set, or when ORVESSA_WERROR=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
werror=${ORVESSA_WERROR:-$([ -n "${CI:-}" ] && echo ON || echo OFF)}
cmake --preset "$preset" -DORVESSA_WERROR="$werror" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
