#!/usr/bin/env bash
# Builds the benchmarks (build/bench-bin/) and, with clang, the NF-e model's fuzz targets, without
# running them. CI calls it after the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/ccache-env.sh
BUILD=${NORVANE_BUILD_DIR:-build}
JOBS=${NORVANE_JOBS:-$(nproc)}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVANE_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" -j"$JOBS"
if command -v clang++ >/dev/null; then
  cmake -S . -B "$BUILD-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_C_COMPILER=clang -DNORVANE_BUILD_FUZZ=ON -DNORVANE_BUILD_TESTS=OFF -DNORVANE_BUILD_BENCH=OFF \
        -DNORVANE_DIRS="platform/data;norvane/nfe_model" >/dev/null
  cmake --build "$BUILD-fuzz" -j"$JOBS"
else
  echo "clang++ is not installed: the fuzz targets are not built"
fi
