#!/usr/bin/env bash
# Builds the project and runs its tests. Usage: scripts/test.sh [default|asan|tsan|windows]
# [--full-matrix]: the fault matrices run every command of every operation instead of their
# sample (ZEMBRIX_FAULT_MATRIX=full; ZEMBRIX_FAULT_SEED replays a sample, see README.md).
# The build folder is build/<preset>; ZEMBRIX_BUILD_PREFIX puts another text before the preset's
# name (/tmp/mine- gives /tmp/mine-<preset>). ZEMBRIX_BUILD_JOBS and ZEMBRIX_TEST_JOBS bound the
# parallel build and test jobs.
# windows: the mingw-w64 cross build of the Windows x64 libraries, the demo host and the tests,
# run under wine (prefix in the build folder), then one whole job of the demo host under wine.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
for arg in "$@"; do
  case "$arg" in
    --full-matrix) export ZEMBRIX_FAULT_MATRIX=full ;;
    *) preset=$arg ;;
  esac
done
bash scripts/deps.sh "$preset"
build=${ZEMBRIX_BUILD_PREFIX:-build/}$preset
cmake --preset "$preset" -B "$build"
if [ "$preset" = windows ]; then
  export WINEPREFIX="$(cd "$build" && pwd)/wineprefix" WINEDEBUG=-all
  # One wine server for the whole run, started before the build (configuring made the prefix): a
  # program that reaches a server while that one shuts down cannot connect, retries for a few
  # seconds and ends with status 1 and no output. The build runs no program under wine (the tests
  # are listed when ctest starts); the server stays until this script ends.
  mkdir -p "$WINEPREFIX"
  wineserver --persistent=3600
  trap 'wineserver --kill >/dev/null 2>&1 || true' EXIT
  # Windows 10's answers, also in a prefix made before CMake set them when it makes one.
  wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null
fi
cmake --build "$build" ${ZEMBRIX_BUILD_JOBS:+-j"$ZEMBRIX_BUILD_JOBS"}
build=$(cd "$build" && pwd)
repeat=()
if [ "$preset" = windows ]; then
  # Under load wine now and then fails to start a test program, which then ends at once without
  # a line of output; such a test is run once more. A real failure fails both times.
  repeat=(--repeat until-pass:2)
fi
if [ "$preset" = asan ]; then
  # Leak detection on for every test, whatever the environment says (last setting wins); tests
  # that host a JVM set their own options.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1"
fi
ctest --test-dir "$build" --output-on-failure -j"${ZEMBRIX_TEST_JOBS:-8}" "${repeat[@]}"
if [ "$preset" = windows ]; then
  demo="$build/demo-run"
  rm -rf "$demo" && mkdir -p "$demo"
  (cd "$demo" && wine "../bin/zembrix_demo_host.exe")
  # The same host's job against the asset server with its log-in on, through Zembrix.dll: the
  # reference bridge runs on Linux, maps wine's drives back to their folders, and ends when its
  # control connection (descriptor 3) closes, at the latest with this script.
  if [ -x "$build/bin/ghTolvexBridge" ]; then
    served="$build/demo-served"
    rm -rf "$served" && mkdir -p "$served"
    ZEMBRIX_DRIVES="C=$WINEPREFIX/dosdevices/c:;Z=/" "$build/bin/ghTolvexBridge" --port 0 \
      --ready-file "$served/ready" --storage "$served/storage" --log "$served/bridge.log" \
      --exit-with-control &
    for _ in $(seq 600); do [ -f "$served/ready" ] && break; sleep 0.1; done
    [ -f "$served/ready" ] || { echo "The reference bridge did not start" >&2; exit 1; }
    exec 3<>"/dev/tcp/127.0.0.1/$(sed -n 's/^control=//p' "$served/ready")"
    (cd "$served" && VYR_GH_TOLVEXBRIDGE_PORT=$(sed -n 's/^port=//p' "$served/ready") \
      ZEMBRIX_DEMO_PASSWORD=secret wine "../bin/zembrix_demo_host.exe" --server 127.0.0.1 editor)
    # On the server: the result checked into its folder with its picture, the descriptors on
    # the source.
    echo "TREE Newsroom" >&3
    read -r head <&3
    tree=$(for _ in $(seq "${head#OK }"); do read -r line <&3; echo "$line"; done)
    grep -q '^Demo/Today/[^ ]*_transcoded\.aaf .*Headframe=audioOnlyImage\.png' <<<"$tree" &&
      grep -q '^Demo/Today/audioOnlyImage\.png FileNode' <<<"$tree" &&
      grep -q '^media/Interview\.aaf FileNode .*KvDRM:R-EU=' <<<"$tree" &&
      grep -q '^media/Interview\.aaf FileNode .*KvDRM:R-EMB=' <<<"$tree" ||
      { printf 'The served demo job left on the server:\n%s\n' "$tree" >&2; exit 1; }
    echo QUIT >&3
    exec 3<&-
  fi
  # The Windows package: the engine with its plug-in, the stand-ins, the jar and the headers.
  package="$build/package"
  (cd "$build" && cpack -B "$package" >/dev/null)
  listing=$(cmake -E tar tf "$package"/Zembrix-*-Windows.zip)
  for file in bin/Zembrix.dll bin/WLKTranscodeWrapper.dll \
      bin/zyvLibrary.dll bin/Fennick.dll bin/Strandel.dll bin/Basilon.dll bin/Tindal.dll \
      bin/xmogrt.dll bin/zembrix_demo_host.exe bin/zembrix.jar lib/Zembrix.dll.a \
      include/zembrix/engine/ZembrixAPI.h include/zembrix/qrk/runtime/CQRKMain.h; do
    grep -q "/$file\$" <<<"$listing" || { echo "The Windows package lacks $file" >&2; exit 1; }
  done
  # The platform layer is linked into the libraries that use it: no DLL of it to ship.
  if grep -q "zembrix_platform" <<<"$listing"; then
    echo "The Windows package holds the platform layer" >&2; exit 1
  fi
fi
