#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The benchmarks; never part of the tests. First the deterministic one:
# instructions per call on sparc64, counted from qemu's per-instruction log.
# Then host timings with Google Benchmark. Tables go to stdout, CSV files
# and the plot to bench/results/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/require.sh
require "${BUILD_TOOLS[@]}" "${SPARC64_TOOLS[@]}" "${BENCH_TOOLS[@]}"

results=bench/results
# BENCH_BUILD_ROOT moves the two build directories elsewhere.
host_dir=${BENCH_BUILD_ROOT:-build}/bench-host
sparc64_dir=${BENCH_BUILD_ROOT:-build}/bench-sparc64
configure=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPROGNAME_WERROR=ON
  -DBUILD_TESTING=OFF -DPROGNAME_BUILD_BENCHMARKS=ON)
mkdir -p "$results"
work=$(mktemp -d)
counter=
trap '[[ -n $counter ]] && kill "$counter" 2>/dev/null; rm -rf "$work"' EXIT

build() {  # DIR TARGET... [-- CMAKE_ARGS...] ; the build log is shown only on failure
  local dir=$1; shift
  local targets=() ; while (($#)) && [[ $1 != -- ]]; do targets+=("$1"); shift; done
  (($#)) && shift
  if ! { cmake -S . -B "$dir" "${configure[@]}" "$@" &&
         cmake --build "$dir" --target "${targets[@]}"; } >"$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    exit 1
  fi
}

echo "Building the benchmarks in $host_dir and $sparc64_dir"
build "$host_dir" insn_counter host_bench
build "$sparc64_dir" insn_count_driver -- \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/sparc64-linux-gnu.cmake"

# --- sparc64: instructions per call -----------------------------------------
# The real names: the first corpus_size regular executable files under a
# standard PATH's directories, by full path, each ended by a NUL. A directory
# reached twice (/bin as a link to usr/bin) counts once. Made afresh on every
# run from the machine's own files; never committed.
standard_path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
corpus_size=600
collect_real_names() {
  local dir file real seen=" "
  local -a dirs
  IFS=: read -ra dirs <<<"$standard_path"
  for dir in "${dirs[@]}"; do
    real=$(realpath -e "$dir" 2>/dev/null) || continue
    [[ $seen == *" $real "* ]] && continue
    seen+="$real "
    for file in "$dir"/*; do
      if [[ -f $file && -x $file ]]; then printf '%s\0' "$file"; fi
    done
  done | LC_ALL=C sort -z >"$work/executables"
  head -z -n "$corpus_size" "$work/executables"
}
collect_real_names >"$work/real_names"
real_names=$(tr -cd '\0' <"$work/real_names" | wc -c)
((real_names > 0)) || { echo "error: no executables under $standard_path" >&2; exit 1; }
echo "Real names: $real_names executables under $standard_path"

# Sets driver, nm and emulator (the toolchain's CMAKE_CROSSCOMPILING_EMULATOR).
source "$sparc64_dir/bench/insn_count.env"
marker() {  # NAME -> "ADDRESS SIZE" from the driver's symbol table
  "$nm" -S --defined-only "$driver" | awk -v name="$1" '$4 == name { print $1, $2 }'
}
read -r begin begin_size < <(marker bench_mark_begin)
read -r end _ < <(marker bench_mark_end)
[[ -n $begin && -n $end ]] || { echo "error: no marker symbols in $driver" >&2; exit 1; }

# QEMU 8.1 renamed the option that makes every instruction its own block.
one_insn_per_block=-singlestep
[[ $("${emulator[0]}" -h) == *-one-insn-per-tb* ]] && one_insn_per_block=-one-insn-per-tb

# The log has a line per executed instruction: it is counted as it streams.
mkfifo "$work/exec.log"
"$host_dir/bench/insn_counter" "$begin" "$begin_size" "$end" \
  <"$work/exec.log" >"$work/counts" &
counter=$!
echo "Running the sparc64 driver under ${emulator[*]} $one_insn_per_block -d exec,nochain"
if ! "${emulator[@]}" "$one_insn_per_block" -d exec,nochain -D "$work/exec.log" \
       "$driver" "$work/real_names" >"$work/regions"; then
  echo "error: the sparc64 driver failed" >&2
  exit 1
fi
wait "$counter"
counter=
if [[ $(wc -l <"$work/regions") != $(wc -l <"$work/counts") ]]; then
  echo "error: the driver reported $(wc -l <"$work/regions") regions," \
       "the counter found $(wc -l <"$work/counts")" >&2
  exit 1
fi
echo
# The results this run replaces (the committed ones, in a clean tree) are
# shown beside the new figures.
cp "$results/sparc64_insns.csv" "$work/previous.csv" 2>/dev/null || : >"$work/previous.csv"
paste -d ' ' "$work/regions" "$work/counts" |
  awk -v csv="$results/sparc64_insns.csv" -v previous="$work/previous.csv" \
      -v real_names_csv="$work/real_names.csv" -f bench/insn_count/report.awk
gnuplot -e "csv='$results/sparc64_insns.csv'; real_names='$work/real_names.csv'" \
  -e "png='$results/sparc64_insns.png'" bench/insn_count/plot.gp
echo "Wrote $results/sparc64_insns.csv and $results/sparc64_insns.png"

# --- host: time per call ----------------------------------------------------
echo
echo "Timing on the host (Google Benchmark: fastest of 9 interleaved repetitions)"
"$host_dir/bench/host_bench" --benchmark_repetitions=9 \
  --benchmark_enable_random_interleaving=true --benchmark_min_warmup_time=0.02 \
  --benchmark_report_aggregates_only=true --benchmark_min_time=0.03 \
  --benchmark_out="$work/host_bench.csv" --benchmark_out_format=csv \
  >"$work/host_bench.txt" 2>&1 || { cat "$work/host_bench.txt" >&2; exit 1; }
grep -m1 -E '^Run on|CPU' "$work/host_bench.txt" || true
awk -v csv="$results/host_times.csv" -f bench/host/ratios.awk "$work/host_bench.csv"
echo "Wrote $results/host_times.csv"
