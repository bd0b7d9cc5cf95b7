# Sourced by test.sh and run.sh: the compiler cache serves every clone of the project on this machine.
# Paths under the checkout are hashed relative to it and the working directory is left out, so a fresh
# clone in another folder (CI's) finds the objects a developer's build left. The precompiled headers
# are cached too (they need the sloppiness below), and the units that use one are keyed by the checksum
# of its inputs that tools/ccache-pch.sh writes beside it (pch_external_checksum), not by its bytes,
# which differ at every compile of the same headers.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_PCH_EXTSUM=1
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}

# ccache_counts: "hits misses" of the cache so far (direct and preprocessed hits together).
ccache_counts() {
  command -v ccache >/dev/null || { echo "0 0"; return; }
  ccache --print-stats 2>/dev/null | awk '
    $1=="direct_cache_hit"||$1=="preprocessed_cache_hit"{h+=$2}
    $1=="cache_miss"{m+=$2}
    END{print h+0, m+0}'
}
