#!/usr/bin/env bash
# Builds the engine and runs one whole transcode job end to end through the Java host, the way
# the transcode service drives the engine: a new folder out/job-<date-time>/ holds the
# composition, the produced files, the check-in list and the log. Arguments go to the host
# (the first one is the guildhall name, "unknown" by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target Zembrix WLKTranscodeWrapper zembrix_java
bin=build/default/bin
exec java -Djava.library.path="$bin" -cp "$bin/zembrix.jar" \
  com.korvane.pavo.transcodeservice.TranscodeHost "$@"
