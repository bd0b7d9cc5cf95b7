#!/usr/bin/env bash
# Lays out a shop's program folder beside a build: the report projects and the NF-e layout schemas
# the program ships (Report/, Rave/, Schemas/). A copy the shop has adjusted (or the authority's
# schema package it installed) is kept. run.sh uses it on the shop's folder, and the first-day
# test on the folder it starts the program on, so both hold the same.
#   tools/program-folder.sh BUILD_DIR PROGRAM_FOLDER
set -euo pipefail
build=${1:?build folder}
home=${2:?program folder}
mkdir -p "$home"
for pasta in Report Rave Schemas; do
  if [ -d "$build/norvane/app/$pasta" ]; then cp -rn "$build/norvane/app/$pasta" "$home/"; fi
done
