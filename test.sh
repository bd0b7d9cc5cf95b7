#!/usr/bin/env bash
# Sets up (packages, build) and runs every test of Norvane.
# The benchmarks are not built (tools/build-extras.sh builds them; NORVANE_BUILD_BENCH=ON builds them here too).
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
source tools/ccache-env.sh
read -r hits0 misses0 < <(ccache_counts)
BUILD=${NORVANE_BUILD_DIR:-build}
JOBS=${NORVANE_JOBS:-$(nproc)}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DNORVANE_BUILD_BENCH="${NORVANE_BUILD_BENCH:-OFF}" >/dev/null
cmake --build "$BUILD" -j"$JOBS"
export QT_QPA_PLATFORM=offscreen
# The embedded engine keeps its lock files here when not run as root.
export FIREBIRD_LOCK=${FIREBIRD_LOCK:-/tmp/norvane-fb-lock}
mkdir -p "$FIREBIRD_LOCK"
status=0
# Most cases wait on the database or a local peer: twice as many at once as there are cores.
ctest --test-dir "$BUILD" --output-on-failure -j"$((2 * JOBS))" "$@" || status=$?
read -r hits1 misses1 < <(ccache_counts)
echo "compiler cache, this run: $((hits1 - hits0)) hits, $((misses1 - misses0)) misses"
exit $status
