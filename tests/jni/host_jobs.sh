#!/usr/bin/env bash
# Whole jobs of the Java host against the asset server, as the transcode service runs them.
#   host_jobs.sh <bin> one   the host's default job: the client library starts the reference
#                            bridge through its launcher; the result, its head-frame picture and
#                            the source's restriction descriptors are checked in, and the files
#                            are read back from the simulated server's folder.
#   host_jobs.sh <bin> two   two host processes at once in one product data folder, against one
#                            bridge: each checks out to its own file and finishes, and neither's
#                            start-up removes the other's live check-out.
#   host_jobs.sh <bin> rounds  several rounds of two hosts, all at once, against one bridge: each
#                            client session has a log-in of its own, so no host logs another out
#                            and every job completes. Skipped where the bridge gives all its
#                            clients one session, which leaves their log-ins nothing to go by.
set -euo pipefail
bin=$1
mode=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zembrix-host-jobs.XXXXXX")
bridge_pid=
cleanup() {
  if [ -n "$bridge_pid" ]; then kill "$bridge_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
host() {
  java -Djava.library.path="$bin" -cp "$bin/zembrix.jar" \
    com.korvane.pavo.transcodeservice.TranscodeHost "$@"
}

if [ "$mode" = one ]; then
  (cd "$work" && host) >"$work/host.out" 2>&1 || { cat "$work/host.out"; fail "the job did not complete"; }
  cat "$work/host.out"
  folder=$(echo "$work"/out/job-*)
  today="$folder/server/localhost/Newsroom/News/Today"
  ls "$today"/*_transcoded.aaf >/dev/null 2>&1 || fail "no result checked in to $today"
  [ -f "$today/audioOnlyImage.png" ] || fail "no head-frame picture checked in"
  log="$folder/Korvane/Korvane Vantrel Transcode/TranscodeEngine.log"
  [ "$(grep -c 'ZTMonikerCheckIn DRM .* succeeded' "$log")" = 2 ] || fail "the two restriction descriptors were not checked in"
  grep -q "Result: Complete: 1 file produced" "$work/host.out" || fail "no result text"
  ! grep -qi "secret" "$log" || fail "the password is in the log"
  # The check-out and the result are gone from the local disk once checked in.
  ! ls "$folder/Korvane/Korvane Vantrel Transcode/"TranscodeSource*_transcoded.aaf >/dev/null 2>&1 \
    || fail "the checked-in result is still on the local disk"
  echo "PASS"
  exit 0
fi

# Two hosts (or rounds of two): one bridge of the test's own, one product data folder for all.
hosts=2
[ "$mode" = rounds ] && hosts=6
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
"$bin/ghTolvexBridge" --port "$port" --storage "$work/server" --ready-file "$work/ready" \
  --log "$work/bridge.log" &
bridge_pid=$!
for _ in $(seq 1 100); do [ -f "$work/ready" ] && break; sleep 0.1; done
[ -f "$work/ready" ] || fail "the bridge did not start"
export ZYV_PRODUCT_DATA_ROOT="$work/data" VYR_GH_TOLVEXBRIDGE_PORT="$port"
unset VYR_GH_TOLVEXBRIDGE_SERVER VYR_GH_TOLVEXBRIDGE_EXEC
mkdir -p "$ZYV_PRODUCT_DATA_ROOT"
# What the bridge received, one command a line, from its control channel.
received() {
  python3 - "$(sed -n 's/^control=//p' "$work/ready")" <<'EOF'
import socket, sys
with socket.create_connection(("127.0.0.1", int(sys.argv[1]))) as s:
    f = s.makefile("rw", encoding="utf-8", newline="\n")
    f.write("RECEIVED\n")
    f.flush()
    head = f.readline().split()
    for _ in range(int(head[1])):
        sys.stdout.write(f.readline())
EOF
}
logins() { received | grep -c ' methodname:string:loginAs' || true; }
pids=()
for i in $(seq 1 "$hosts"); do
  (cd "$work" && host >"$work/host$i.out" 2>&1) & pids+=($!)
  # The next round starts once both hosts of this one have logged in, while their jobs run.
  if [ "$mode" = rounds ] && [ $((i % 2)) = 0 ] && [ "$i" -lt "$hosts" ]; then
    for _ in $(seq 1 600); do [ "$(logins)" -ge "$i" ] && break; sleep 0.1; done
  fi
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
for i in $(seq 1 "$hosts"); do cat "$work/host$i.out"; done
if [ "$mode" = rounds ]; then
  received >"$work/received"
  sessions=$(grep -o ' sessionid:int32:[0-9-]*' "$work/received" | grep -v ':0$' | sort -u | wc -l)
  if [ "$sessions" -lt "$hosts" ]; then
    echo "SKIP: the bridge gave its $hosts clients $sessions session(s)"
    exit 0
  fi
  # A host's first job finds no log-in of its own to end: another's is not its to end.
  ! grep -q ' methodname:string:logout' "$work/received" || fail "a host logged out a session at its first log-in"
fi
[ "$status" = 0 ] || fail "a job did not complete"
sources=$(grep -ho 'TranscodeSource[0-9]*-[0-9]*\.aaf succeeded' "$ZYV_PRODUCT_DATA_ROOT/Korvane/Korvane Vantrel Transcode/TranscodeEngine.log" | sort -u | wc -l)
[ "$sources" = "$hosts" ] || fail "the $hosts jobs did not check out to $hosts files"
[ "$(ls "$work/server/localhost/Newsroom/News/Today/"*_transcoded.aaf | wc -l)" = "$hosts" ] || fail "not all results checked in"
echo "PASS"
