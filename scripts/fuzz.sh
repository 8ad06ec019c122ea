#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time. Usage: scripts/fuzz.sh [seconds]
# ZEMBRIX_BUILD_PREFIX and ZEMBRIX_BUILD_JOBS as for scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
bash scripts/deps.sh
build=${ZEMBRIX_BUILD_PREFIX:-build/}fuzz
cmake --preset fuzz -B "$build"
cmake --build "$build" ${ZEMBRIX_BUILD_JOBS:+-j"$ZEMBRIX_BUILD_JOBS"}
shopt -s nullglob
for target in "$build"/bin/fuzz_*; do
  corpus=$build/corpus/$(basename "$target")
  mkdir -p "$corpus"
  echo "== $(basename "$target") for ${seconds}s"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
done
