#!/usr/bin/env bash
# Fills a program folder with what the program ships beside itself: the entries the build lists in
# <build>/norvane/app/pasta-do-programa.lista (the report projects of Report/ and Rave/, the NF-e
# layout schemas of Schemas/, the NF-e hosts file EnderecosNFe.ini).
#   tools/pasta-do-programa.sh <build>/norvane/app <program folder>
# What the folder already holds is kept: a report project the shop adjusted, the authority's newer
# schema package it installed, its own hosts file. Only the program's own former copies of the three
# NF-e schema files it once wrote itself (a subset of the layout, replaced by the authority's files)
# are replaced.
set -euo pipefail
origem=$1
destino=$2
lista="$origem/pasta-do-programa.lista"
if [ ! -f "$lista" ]; then
  echo "pasta-do-programa.sh: $lista not found (build the program first)" >&2
  exit 1
fi
mkdir -p "$destino"
# sha256 of the program's former schema files, by name.
declare -A antigos=(
  [nfe_v3.10.xsd]=bdc10e205b92fb407e296da6017b73df632209f067e711147b943e1e4c09adb8
  [tiposBasico_v3.10.xsd]=53b03cc931291401d4d7a98df8c48ad921e0bd596d3bada5b5726c86f38c6ada
  [xmldsig-core-schema_v1.01.xsd]=14c6470886d1d754dba679f27c033aeb99f2bdd8f3c43fc9f5958dc846275614
)
for nome in "${!antigos[@]}"; do
  arquivo="$destino/Schemas/$nome"
  if [ -f "$arquivo" ] && [ "$(sha256sum "$arquivo" | cut -d' ' -f1)" = "${antigos[$nome]}" ]; then
    rm -f "$arquivo"
  fi
done
while IFS= read -r nome; do
  if [ -n "$nome" ] && [ -e "$origem/$nome" ]; then cp -rn "$origem/$nome" "$destino/"; fi
done <"$lista"
