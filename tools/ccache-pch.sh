#!/usr/bin/env bash
# Compiler launcher of the targets with a precompiled header: tools/ccache-pch.sh CCACHE COMPILER ARGS...
#
# The compiler's precompiled image (cmake_pch.hxx.gch) comes out with other bytes at every compile, and
# the compiler cache keys every unit that uses it by those bytes: two clones that each compile the image
# (at the same time, or after the cache lost it) would miss on every unit. So, after the image is
# compiled, this writes beside it "<image>.sum": a checksum of what the image is made of (the compiler's
# version and the header preprocessed with the image's own flags, its macro definitions included, no line
# markers, so the same in every folder). tools/ccache-env.sh sets pch_external_checksum, with which the
# cache hashes that file instead of the image: every image made of the same headers with the same flags
# serves the same cached objects. Any other compile goes to the cache as it stands.
set -uo pipefail
ccache=$1
shift
out=""
prev=""
for a in "$@"; do
  [ "$prev" = "-o" ] && out=$a
  prev=$a
done
case "$out" in
  *.gch) ;;
  *) exec "$ccache" "$@" ;;
esac

# A stale checksum must never outlive the image it described.
rm -f "$out.sum"
"$ccache" "$@" || exit
pre=()
skip=0
for a in "$@"; do
  if [ $skip = 1 ]; then skip=0; continue; fi
  case "$a" in
    -o|-MF|-MT|-MQ) skip=1; continue ;;
    -c|-MD|-MMD) continue ;;
  esac
  pre+=("$a")
done
if ! { "${pre[0]}" --version | head -n 1 && "${pre[@]}" -E -dD -P -o -; } | sha256sum | cut -d' ' -f1 >"$out.sum.tmp"; then
  # No checksum: the cache then keys the units by the image itself, which is right, only slower to share.
  rm -f "$out.sum.tmp"
  exit 0
fi
mv "$out.sum.tmp" "$out.sum"
