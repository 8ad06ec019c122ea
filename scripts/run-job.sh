#!/usr/bin/env bash
# Builds the engine and runs one whole transcode job end to end in a new folder under out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/bin/zembrix_demo_host "$@"
