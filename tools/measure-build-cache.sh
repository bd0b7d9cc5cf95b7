#!/usr/bin/env bash
# Measures the build as a new clone meets it, on caches of its own (the machine's compiler cache is
# left alone), and prints the figures the README's build table gives:
#   cold   a cold ./run.sh build pinned to two cores (taskset -c 0,1) on an empty cache: wall and CPU time;
#   (a)    a second clone built after the first: the cache's hits among its compilations;
#   (c)    a clone built after the cache lost the precompiled image (the image compiled anew, not fetched);
#   (b)    two clones built at the same time, each compiling its own image;
#   test   a cold ./test.sh (build and every test) pinned to two cores on an empty cache: wall and CPU
#          time of the whole and of its build, and the build tree's size.
# usage: tools/measure-build-cache.sh [STEPS...]   (default: cold a c b test; "a", "b" and "c" need "cold")
# MEASURE_DIR (default /tmp/norvane-build-measure) holds the clones and the caches; CORES (default 0,1).
# The clones are of the checkout's HEAD commit: commit what is to be measured first.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=${MEASURE_DIR:-/tmp/norvane-build-measure}
cores=${CORES:-0,1}
steps=("$@")
[ ${#steps[@]} -eq 0 ] && steps=(cold a c b test)
commit=$(git -C "$top" rev-parse HEAD)
mkdir -p "$work"
echo "commit $commit, measured $(date -u "+%Y-%m-%d %H:%M UTC") with $(nproc) cores available (pinned runs on cores $cores)"

clone() {  # clone NAME: a fresh clone of the commit under $work
  rm -rf "${work:?}/$1"
  git clone -q --no-hardlinks "$top" "$work/$1" && git -C "$work/$1" checkout -q "$commit"
}

# timed LABEL CMD...: runs CMD, prints its wall time and the CPU time (user + system) of everything it ran.
timed() {
  local label=$1; shift
  local t0 t1 tf
  tf=$(mktemp)
  t0=$(date +%s.%N)
  ( "$@"; rc=$?; times >"$tf"; exit $rc )
  local rc=$?
  t1=$(date +%s.%N)
  awk -v l="$label" -v w="$(echo "$t1 - $t0" | bc)" -v rc=$rc 'NR==2{
        split($1,u,/[ms]/); split($2,s,/[ms]/); cu=u[1]*60+u[2]; cs=s[1]*60+s[2];
        printf "%s: wall %d min %02d s, CPU %.1f user + %.1f system = %.1f CPU-minutes%s\n",
               l, int(w/60), w%60, cu/60, cs/60, (cu+cs)/60, (rc?" (FAILED, exit " rc ")":"") }' "$tf"
  rm -f "$tf"
  return $rc
}

# hits LABEL STATSLOG: the cache's hits among the compilations a stats log recorded.
hits() {
  awk -v l="$1" '
    /^# /{ if (f!="") tally(); f=$2; h=0; m=0; next }
    /^(direct|preprocessed)_cache_hit$/{ h=1 }
    /^(cache_miss|recache)$/{ m=1 }
    function tally(){ n++; if (h) H++; else if (f ~ /cmake_pch/) G++; else M++ }
    END{ if (f!="") tally();
         printf "%s: %d of %d compilations hit the cache (%.1f %%)", l, H, n, n? 100*H/n : 0;
         if (G) printf ", its precompiled image compiled, not fetched"; if (M) printf ", %d missed", M; print "" }' "$2"
}

# build_run DIR: the build of ./run.sh (its targets), stopping before the program starts.
build_run() { (cd "$1" && NORVANE_BUILD_ONLY=1 bash run.sh >"$1.log" 2>&1); }

# build_again DIR: a clone built on the warm cache, its precompiled image compiled anew (not fetched).
build_again() {
  (cd "$1" && source tools/ccache-env.sh &&
   cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
   images=$(ninja -C build -t targets all | grep -o '^[^:]*cmake_pch\.hxx\.gch' | sort -u) &&
   CCACHE_RECACHE=1 ninja -C build $images >/dev/null &&
   cmake --build build -j"$(nproc)" --target Norvane norvane-db >/dev/null)
}

export CCACHE_DIR="$work/cache-run"
for step in "${steps[@]}"; do
  case "$step" in
    cold)
      rm -rf "$CCACHE_DIR"; clone A
      rm -f "$work/A.stats"
      (export CCACHE_STATSLOG="$work/A.stats"
       timed "cold ./run.sh build, cores $cores, empty cache" \
         taskset -c "$cores" bash -c "$(declare -f build_run); build_run '$work/A'")
      hits "  its compilations" "$work/A.stats" ;;
    a)
      clone B; rm -f "$work/B.stats"
      (export CCACHE_STATSLOG="$work/B.stats"; build_run "$work/B")
      hits "(a) a second clone after the first" "$work/B.stats" ;;
    c)
      clone C; rm -f "$work/C.stats"
      (export CCACHE_STATSLOG="$work/C.stats"; build_again "$work/C")
      hits "(c) a clone after the cache lost the precompiled image" "$work/C.stats" ;;
    b)
      clone D; clone E; rm -f "$work/D.stats" "$work/E.stats"
      (export CCACHE_STATSLOG="$work/D.stats"; build_again "$work/D") & pd=$!
      (export CCACHE_STATSLOG="$work/E.stats"; build_again "$work/E") & pe=$!
      wait $pd $pe
      hits "(b) two clones at the same time, the first" "$work/D.stats"
      hits "(b) two clones at the same time, the second" "$work/E.stats" ;;
    test)
      CCACHE_DIR="$work/cache-test"; rm -rf "$CCACHE_DIR"; clone T
      timed "cold ./test.sh (build and tests), cores $cores, empty cache" \
        taskset -c "$cores" bash -c "cd '$work/T' && bash test.sh >'$work/T.log' 2>&1"
      awk 'NR>1{ if (s=="" || $1<s) s=$1; if ($2>e) e=$2 } END{ printf "  its build: %d min %02d s of wall time\n", (e-s)/60000, ((e-s)/1000)%60 }' \
        "$work/T/build/.ninja_log"
      grep -E "tests passed|tests failed" "$work/T.log" | sed 's/^/  /'
      echo "  build tree: $(du -sh "$work/T/build" | cut -f1), whole clone: $(du -sh "$work/T" | cut -f1)" ;;
    *) echo "unknown step $step"; exit 2 ;;
  esac
done
