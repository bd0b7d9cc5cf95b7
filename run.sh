#!/usr/bin/env bash
# Sets up (packages, build) and starts Norvane on the embedded database in the program folder.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
source tools/ccache-env.sh
BUILD=${NORVANE_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target Norvane norvane-db
export FIREBIRD_LOCK=${FIREBIRD_LOCK:-/tmp/norvane-fb-lock}
mkdir -p "$FIREBIRD_LOCK"
# The program folder holds NORVANE.INI, PASSNORVANE.INI and the database; it survives rebuilds.
# On the first start the program makes them there: the database NORVANE.FDB from database/ (the
# embedded engine, in this process), NORVANE.INI naming it and PASSNORVANE.INI (owner-only) with
# scrambled credentials of its own.
export NORVANE_HOME=${NORVANE_HOME:-$PWD/home}
export NORVANE_DB_SCRIPTS=${NORVANE_DB_SCRIPTS:-$PWD/database}
# The report projects and the NF-e layout schemas shipped with the program; a copy the shop has
# adjusted (or the authority's schema package it installed) is kept.
bash tools/program-folder.sh "$BUILD" "$NORVANE_HOME"
# NORVANE_BUILD_ONLY=1 stops here, with the program built and its folder laid out (tools/ measure the build so).
[ -n "${NORVANE_BUILD_ONLY:-}" ] && exit 0
exec "$BUILD/norvane/app/Norvane" "$@"
