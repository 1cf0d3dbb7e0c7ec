#!/usr/bin/env bash
# Builds the Release preset and runs every benchmark, each beside its baseline.
# Start-up is measured twice, by app_startup_bench and by launch_startup_bench,
# which shares no code with the program or that bench; both verdicts close the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh test
bash scripts/build.sh release
ctest --preset bench -E '_startup_bench$'

verdicts=()
for bench in app_startup_bench launch_startup_bench; do
  log=build/release/bench/$bench.log
  ctest --preset bench -R "^$bench\$" | tee "$log"
  verdicts+=("$bench: $(grep -o 'orvessa / bare window: .*' "$log")")
done
echo
echo "Start-up, measured two ways:"
printf '  %s\n' "${verdicts[@]}"
