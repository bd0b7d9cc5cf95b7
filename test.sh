#!/usr/bin/env bash
# Sets up (packages, build) and runs every test of Norvane.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
BUILD=${NORVANE_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
# The embedded engine keeps its lock files here when not run as root.
export FIREBIRD_LOCK=${FIREBIRD_LOCK:-/tmp/norvane-fb-lock}
mkdir -p "$FIREBIRD_LOCK"
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" "$@"
