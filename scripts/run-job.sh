#!/usr/bin/env bash
# Builds the engine and runs one whole transcode job end to end through the Java host, the way
# the transcode service drives the engine: by default against the asset server (the reference
# bridge, which the client library starts, with its seeded project "Newsroom": log-in, check-out,
# transcode, check-in of the result, its head-frame picture and the source's restriction
# descriptors); with --local on a local composition with the log-in off. A new folder
# out/job-<date-time>/ holds the job's files, the log and (server/) the simulated server's files.
# Other arguments go to the host (the first one is the guildhall name, "unknown" by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target Zembrix WLKTranscodeWrapper zembrix_java refbridge
bin=build/default/bin
exec java -Djava.library.path="$bin" -cp "$bin/zembrix.jar" \
  com.korvane.pavo.transcodeservice.TranscodeHost "$@"
