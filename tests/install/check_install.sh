#!/usr/bin/env bash
# Installs the build into a temporary folder and uses the installed tree as a host would.
# Usage: check_install.sh <build folder> <client source> <c++ compiler> [java]
set -euo pipefail
build=$1 client=$2 cxx=$3 java=${4:-}
work=$(mktemp -d)
bridge_pid=
cleanup() {
  if [ -n "$bridge_pid" ]; then kill "$bridge_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
bin=$prefix/bin inc=$prefix/include/zembrix
fail() { echo "FAIL: $*" >&2; exit 1; }

# The engine with its plug-in, the platform layer and the stand-ins beside it, the demo host.
for file in libZembrix.so libzembrix_platform.so WLKTranscodeWrapper.so libzyvLibrary.so \
    libFennick.so libStrandel.so libBasilon.so libTindal.so libxmogrt.so zembrix_demo_host; do
  [ -f "$bin/$file" ] || fail "bin/$file is missing"
done
# No test program or plug-in variant is deployed.
for file in "$bin"/*; do
  case $(basename "$file") in
    *_tests|*_test|WLKNo*|bench_*) fail "bin/$(basename "$file") is not part of the tree" ;;
  esac
done
# Each library finds the others beside itself, not in the build folder.
for file in "$bin"/*.so "$bin/zembrix_demo_host"; do
  runpath=$(readelf -d "$file" | sed -n 's/.*\(RUNPATH\|RPATH\).*\[\(.*\)\]/\2/p')
  case $runpath in *"$build"*) fail "$(basename "$file") still looks into the build folder" ;; esac
done
[ "$(readelf -d "$bin/libZembrix.so" | sed -n 's/.*RUNPATH.*\[\(.*\)\]/\1/p')" = '$ORIGIN' ] ||
  fail "libZembrix.so does not look beside itself"

# The native host's contract and the client library's exported classes.
for header in engine/ZembrixAPI.h qrk/proxies/QRKConstants.h qrk/proxies/CServerNode.h \
    qrk/proxies/CWorkspaceNode.h qrk/runtime/CQRKMain.h qrk/runtime/CQRKFactory.h \
    qrk/values/CStringVariant.h qrk/values/CObjectArray.h; do
  [ -f "$inc/$header" ] || fail "include/zembrix/$header is missing"
done
[ ! -e "$inc/qrk/runtime/CQRKMain.cpp" ] || fail "sources are installed"

# A client built against the installed headers and library alone.
"$cxx" -std=c++17 -I"$inc" "$client" -o "$work/client" -L"$bin" -lZembrix -Wl,-rpath,"$bin"
(cd "$work" && ./client) || fail "the installed client did not run"

# The demo host runs a whole job from the installed tree.
mkdir -p "$work/demo"
(cd "$work/demo" && "$bin/zembrix_demo_host" >demo.log 2>&1) ||
  { cat "$work/demo/demo.log" >&2; fail "the demo host's job failed"; }

if [ -n "$java" ]; then
  [ -f "$bin/zembrix.jar" ] || fail "bin/zembrix.jar is missing"
  for file in refbridge.jar ghTolvexBridge ghTolvexBridge.exe; do
    [ -f "$bin/$file" ] || fail "bin/$file is missing"
  done
  # The README's main job from the installed tree: the client library starts the installed
  # reference bridge, the result is checked in to its simulated server.
  mkdir -p "$work/job"
  (cd "$work/job" && "$java" -Djava.library.path="$bin" -cp "$bin/zembrix.jar" \
      com.korvane.pavo.transcodeservice.TranscodeHost >job.log 2>&1) ||
    { cat "$work/job/job.log" >&2; fail "the Java host's job failed"; }
  checked_in=$(find "$work"/job/out/job-*/server -type f 2>/dev/null | wc -l)
  [ "$checked_in" -gt 0 ] || { cat "$work/job/job.log" >&2; fail "the job checked nothing in"; }
  # Its local form.
  mkdir -p "$work/local"
  (cd "$work/local" && "$java" -Djava.library.path="$bin" -cp "$bin/zembrix.jar" \
      com.korvane.pavo.transcodeservice.TranscodeHost --local >job.log 2>&1) ||
    { cat "$work/local/job.log" >&2; fail "the Java host's local job failed"; }
  ls "$work"/local/out/job-*/Composition.aaf.lst >/dev/null ||
    fail "the Java host's local job wrote no check-in list"
  # The reference bridge also starts on its own through its installed launcher.
  "$bin/ghTolvexBridge" --port 0 --control-port 0 --ready-file "$work/ready" \
    --storage "$work/storage" >"$work/bridge.log" 2>&1 &
  bridge_pid=$!
  for _ in $(seq 1 300); do
    [ -f "$work/ready" ] && break
    sleep 0.1
  done
  grep -q '^port=[0-9]' "$work/ready" 2>/dev/null ||
    { cat "$work/bridge.log" >&2; fail "the installed reference bridge did not start"; }
fi
echo "installed tree: OK"
