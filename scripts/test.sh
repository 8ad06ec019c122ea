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
cmake --build "$build" ${ZEMBRIX_BUILD_JOBS:+-j"$ZEMBRIX_BUILD_JOBS"}
build=$(cd "$build" && pwd)
if [ "$preset" = windows ]; then
  export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all
  # One wine server for the whole run: a server that ends between two test programs can make the
  # next one fail at its start. It needs the prefix folder; the first wine call fills it.
  mkdir -p "$WINEPREFIX"
  wineserver --persistent=60
  # Windows 10's answers (wine 8 plays Windows 7 unless told otherwise), as on the hosts' machines.
  wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null
  trap 'wineserver --kill >/dev/null 2>&1 || true' EXIT
fi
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
  # The Windows package: the engine with its plug-in, the stand-ins, the jar and the headers.
  package="$build/package"
  (cd "$build" && cpack -B "$package" >/dev/null)
  listing=$(cmake -E tar tf "$package"/Zembrix-*-Windows.zip)
  for file in bin/Zembrix.dll bin/zembrix_platform.dll bin/WLKTranscodeWrapper.dll \
      bin/zyvLibrary.dll bin/Fennick.dll bin/Strandel.dll bin/Basilon.dll bin/Tindal.dll \
      bin/xmogrt.dll bin/zembrix_demo_host.exe bin/zembrix.jar lib/Zembrix.dll.a \
      include/zembrix/engine/ZembrixAPI.h include/zembrix/qrk/runtime/CQRKMain.h; do
    grep -q "/$file\$" <<<"$listing" || { echo "The Windows package lacks $file" >&2; exit 1; }
  done
fi
