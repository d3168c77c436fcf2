#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The benchmarks; never part of the tests.
#
#   scripts/run-benchmarks.sh [--preset NAME]... [--no-host-times]
#
# For each preset (by default the host, its musl build and every cross preset
# whose emulator runs programs): instructions per call of setprogname and of
# the platform C library's strrchr (glibc's or musl's) with the same store,
# counted from qemu's per-instruction log, over the string shapes and the
# real names. sparc64 also gets its detailed report with its targets. On
# the host also wall-clock times over
# the real names, in order and in varied order, each function in its own
# processes (BENCH_TIME_RUNS runs, on BENCH_TIME_CPUS). Tables go to stdout,
# CSV files and plots to bench/results/ (results of presets not run are
# kept), and the tables to docs/benchmark-results.md.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/require.sh

presets=()
host_times=1
while (($#)); do
  case $1 in
    --preset) (($# >= 2)) || { echo "error: --preset needs a name" >&2; exit 2; }
              presets+=("$2"); shift 2 ;;
    --preset=*) presets+=("${1#--preset=}"); shift ;;
    --no-host-times) host_times=0; shift ;;
    -h|--help) sed -n '3,16s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "error: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done
# The host's sanitized builds are not measured; its musl build is, as every
# musl preset is, against musl's own strrchr.
mapfile -t all_presets < <(cmake --list-presets 2>/dev/null |
                           sed -n 's/^ *"\([^"]*\)".*/\1/p' | grep -vE '^host-(asan|tsan)$')
((${#presets[@]})) || presets=("${all_presets[@]}")
for preset in "${presets[@]}"; do
  [[ " ${all_presets[*]} " == *" $preset "* ]] ||
    { echo "error: no preset '$preset' (have: ${all_presets[*]})" >&2; exit 2; }
done
wants() { [[ " ${presets[*]} " == *" $1 "* ]]; }
# Wall-clock times are the host's alone.
wants host || host_times=0

require "${BUILD_TOOLS[@]}" "${BENCH_TOOLS[@]}" qemu-x86_64:qemu-user
require_presets "${presets[@]}"

results=bench/results
# BENCH_BUILD_ROOT moves the build directories (bench-PRESET) elsewhere.
build_root=${BENCH_BUILD_ROOT:-build}
host_dir=$build_root/bench-host
# Presets built and counted side by side; each count is qemu plus the
# counter, each build a few files.
parallel=${BENCH_JOBS:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
mkdir -p "$results"
work=$(mktemp -d)
trap 'jobs -p | xargs -r kill 2>/dev/null; rm -rf "$work"' EXIT

# PRESET TARGET... ; the build log is shown only on failure. Without
# targets, the driver, if the preset has one (its emulator runs programs).
build() {
  local preset=$1; shift
  local dir=$build_root/bench-$preset log=$work/build-$preset.log
  local targets=("$@")
  if ! { cmake --preset "$preset" -B "$dir" -DBUILD_TESTING=OFF \
           -DPROGNAME_BUILD_BENCHMARKS=ON &&
         { ((${#targets[@]})) || [[ ! -f $dir/bench/insn_count.env ]] ||
           targets=(insn_count_driver); } &&
         { ((${#targets[@]} == 0)) || cmake --build "$dir" --target "${targets[@]}"; }
       } >"$log" 2>&1; then
    cat "$log" >&2
    echo "error: building the benchmarks for $preset failed" >&2
    return 1
  fi
}

# The host build always: it has the log counter.
echo "Building the benchmarks in $build_root/bench-{$(IFS=,; echo "${presets[*]}")}"
host_targets=(insn_counter)
wants host && host_targets+=(insn_count_driver)
((host_times)) && host_targets+=(corpus_timer host_bench)
build host "${host_targets[@]}"
pids=()
for preset in "${presets[@]}"; do
  [[ $preset == host ]] && continue
  build "$preset" & pids+=($!)
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
done
for pid in "${pids[@]}"; do wait "$pid" || exit 1; done

# --- the real names ---------------------------------------------------------
# The first corpus_size regular executable files under a standard PATH's
# directories, by full path, each ended by a NUL. A directory reached twice
# (/bin as a link to usr/bin) counts once. Made afresh on every run from the
# machine's own files; never committed.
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

# --- instructions per call, every preset ------------------------------------
# Runs PRESET's driver under its emulator, one instruction per block, and
# counts the regions from the log as it streams through a FIFO. Leaves
# $work/PRESET/{regions,counts,symbols,emulator,abi}.
count_preset() {
  local preset=$1 out=$work/$1 driver nm abi emulator begin begin_size end _
  mkdir -p "$out"
  # Sets driver, nm, abi and emulator.
  source "$build_root/bench-$preset/bench/insn_count.env"
  # NAME -> "ADDRESS SIZE" from the driver's symbol table. Where a function's
  # symbol names its descriptor (64-bit PowerPC ELFv1), nm's synthetic
  # ".NAME" gives the code's address; the symbol's size is the code's.
  marker() {
    "$nm" -S --synthetic --defined-only "$driver" | awk -v name="$1" '
      NF == 4 && $4 == name { address = $1; size = $2 }
      $NF == "." name { code = $1 }
      END { if (address != "") print (code != "" ? code : address), size }'
  }
  read -r begin begin_size < <(marker bench_mark_begin)
  read -r end _ < <(marker bench_mark_end)
  [[ -n $begin && -n $end ]] || { echo "error: no marker symbols in $driver" >&2; return 1; }
  # A Thumb function's symbol has bit 0 set; its instructions do not.
  if [[ $(LC_ALL=C readelf -h "$driver") == *"Machine:"*ARM* ]]; then
    begin=$(printf '%x' $((0x$begin & ~1))); end=$(printf '%x' $((0x$end & ~1)))
  fi
  # QEMU 8.1 renamed the option that makes every instruction its own block.
  local one_insn_per_block=-singlestep
  [[ $("${emulator[0]}" -h) == *-one-insn-per-tb* ]] && one_insn_per_block=-one-insn-per-tb
  echo "${emulator[*]} $one_insn_per_block -d exec,nochain" >"$out/emulator"
  echo "$abi" >"$out/abi"
  # The functions by address, for the instructions qemu does not name; an
  # ELFv1 ".NAME" is the code of NAME, sized by NAME's symbol.
  "$nm" -S --synthetic -n --defined-only "$driver" | awk '
    NF == 4 { size[$4] = $2; if ($3 ~ /^[Tt]$/) { start[++n] = $1; name[n] = $4 } }
    NF == 3 && $2 ~ /^[Tt]$/ && $3 ~ /^\./ { start[++n] = $1; name[n] = substr($3, 2) }
    END { for (i = 1; i <= n; i++) if (name[i] in size) print start[i], size[name[i]], name[i] }' \
    >"$out/functions"
  mkfifo "$out/exec.log"
  "$host_dir/bench/insn_counter" "$begin" "$begin_size" "$end" "$out/symbols" \
    "$out/functions" <"$out/exec.log" >"$out/counts" 2>"$out/counter.err" &
  local counter=$!
  if ! "${emulator[@]}" "$one_insn_per_block" -d exec,nochain -D "$out/exec.log" \
         "$driver" "$work/real_names" >"$out/regions" 2>"$out/driver.err"; then
    cat "$out/driver.err" >&2
    echo "error: the $preset driver failed under ${emulator[*]}" >&2
    kill "$counter" 2>/dev/null
    return 1
  fi
  if ! wait "$counter"; then
    cat "$out/counter.err" >&2
    echo "error: counting the $preset log failed" >&2
    return 1
  fi
  if [[ $(wc -l <"$out/regions") != $(wc -l <"$out/counts") ]]; then
    echo "error: the $preset driver reported $(wc -l <"$out/regions") regions," \
         "the counter found $(wc -l <"$out/counts")" >&2
    return 1
  fi
}

counted=()
skipped=()
for preset in "${presets[@]}"; do
  if [[ -f $build_root/bench-$preset/bench/insn_count.env ]]; then
    counted+=("$preset")
  else
    skipped+=("$preset")
  fi
done
((${#skipped[@]})) && echo "Not counted, their emulator runs no programs: ${skipped[*]}"
echo "Counting instructions for ${counted[*]} ($parallel side by side)"
start=$SECONDS
pids=()
for preset in "${counted[@]}"; do
  count_preset "$preset" & pids+=($!)
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
done
for pid in "${pids[@]}"; do wait "$pid" || exit 1; done
echo "Counted in $((SECONDS - start)) s"

# sparc64's detailed report, with its targets and the figures it replaces.
if [[ " ${counted[*]} " == *" sparc64 "* ]]; then
  echo
  echo "sparc64 under $(cat "$work/sparc64/emulator")"
  cp "$results/sparc64_insns.csv" "$work/previous.csv" 2>/dev/null || : >"$work/previous.csv"
  paste -d ' ' "$work/sparc64/regions" "$work/sparc64/counts" |
    awk -v csv="$results/sparc64_insns.csv" -v previous="$work/previous.csv" \
        -v real_names_csv="$work/real_names.csv" -f bench/insn_count/report.awk
  gnuplot -e "csv='$results/sparc64_insns.csv'; real_names='$work/real_names.csv'" \
    -e "png='$results/sparc64_insns.png'" bench/insn_count/plot.gp
  echo "Wrote $results/sparc64_insns.csv and $results/sparc64_insns.png"
fi

# Every preset: totals per corpus and the shape rows, merged into the
# committed files; the rows of presets not run this time are kept.
for preset in "${counted[@]}"; do
  : >"$work/$preset/totals.csv"; : >"$work/$preset/shapes.csv"
  paste -d ' ' "$work/$preset/regions" "$work/$preset/counts" |
    awk -v preset="$preset" -v abi="$(cat "$work/$preset/abi")" \
        -v symbols="$work/$preset/symbols" -v totals="$work/$preset/totals.csv" \
        -v shapes="$work/$preset/shapes.csv" -f bench/insn_count/summary.awk
done
merge() {  # FILE HEADER NAME : FILE's rows of the counted presets become $work/*/NAME
  local file=$1 header=$2 name=$3
  {
    [[ -f $file ]] && tail -n +2 "$file" | awk -F, -v counted=" ${counted[*]} " \
      'index(counted, " " $1 " ") == 0'
    for preset in "${counted[@]}"; do cat "$work/$preset/$name"; done
  } | awk -F, -v order=" ${all_presets[*]} " '{ print index(order, " " $1 " ") "," NR "," $0 }' |
    sort -t, -k1,1n -k2,2n | cut -d, -f3- >"$work/merged"
  { echo "$header"; cat "$work/merged"; } >"$file"
}
merge "$results/insns.csv" \
  preset,abi,corpus,strings,bytes,setprogname_insns,platform_insns,ratio,slower,setprogname_ran,platform_ran \
  totals.csv
merge "$results/insns_shapes.csv" \
  preset,shape,length,align,setprogname_insns,platform_insns,ratio shapes.csv
echo
echo "Instructions per call, setprogname against the platform's strrchr with the same store;"
echo "x, then how many strings (shape rows) take more instructions than the platform's:"
awk -f bench/insn_count/table.awk "$results/insns.csv"
kept=$(tail -n +2 "$results/insns.csv" | cut -d, -f1 | uniq |
       awk -v counted=" ${counted[*]} " 'index(counted, " " $1 " ") == 0' | paste -sd ' ')
[[ -z $kept ]] || echo "Not measured in this run, kept from $results/insns.csv: $kept"
gnuplot -e "csv='$results/insns.csv'; png='$results/insns.png'" bench/insn_count/abi_plot.gp
echo "Wrote $results/insns.csv, $results/insns_shapes.csv and $results/insns.png"

# --- host: wall-clock time per call -----------------------------------------
((host_times)) || { bench/render-tables.sh; exit 0; }
echo
timer=$host_dir/bench/corpus_timer
time_runs=${BENCH_TIME_RUNS:-21}
# A run's processes share one CPU, a different one each run: on a shared
# machine some CPUs are busier than others (a process can land on one at
# half speed), so each run's ratio compares like with like. BENCH_TIME_CPUS
# (taskset's list form, say 13,14) keeps the timing to CPUs set aside for
# it; by default every CPU this script may use takes its turn.
time_cpus=${BENCH_TIME_CPUS:-$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)}
mapfile -t cpus < <(tr ',' '\n' <<<"$time_cpus" |
                    awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c }')
((${#cpus[@]})) || { echo "error: no CPUs to time on in '$time_cpus'" >&2; exit 2; }
# Each order over each form: in order, every pass the same sequence, which
# the branch predictor learns; varied, each pass another of corpus_timer's
# fixed shuffles, as a real caller's strings come.
echo "Timing on the host: ns per call over the real names, each function in its own"
echo "process, $time_runs alternating runs each on one CPU of ${#cpus[@]} ($time_cpus), in order"
echo "and varied, medians ($(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'))"
echo "order,form,run,function,ns_per_call" >"$results/host_wallclock_runs.csv"
for ((run = 1; run <= time_runs; run++)); do
  cpu=${cpus[(run - 1) % ${#cpus[@]}]}
  for order in varied in-order; do
    for form in full bare; do
      for function in setprogname platform; do
        ns=$(taskset -c "$cpu" "$timer" "$function" "$form" "$order" "$work/real_names")
        echo "$order,$form,$run,$function,$ns" >>"$results/host_wallclock_runs.csv"
      done
    done
  done
done
awk -F, -v csv="$results/host_wallclock.csv" -f bench/host/medians.awk \
  "$results/host_wallclock_runs.csv"
gnuplot -e "csv='$results/host_wallclock_runs.csv'; png='$results/host_wallclock.png'" \
  bench/host/wallclock_plot.gp
echo "Wrote $results/host_wallclock.csv, $results/host_wallclock_runs.csv and $results/host_wallclock.png"

echo
echo "Timing on the host (Google Benchmark, both in one process: fastest of 9 interleaved repetitions)"
taskset -c "${cpus[0]}" "$host_dir/bench/host_bench" --benchmark_repetitions=9 \
  --benchmark_enable_random_interleaving=true --benchmark_min_warmup_time=0.02 \
  --benchmark_report_aggregates_only=true --benchmark_min_time=0.03 \
  --benchmark_out="$work/host_bench.csv" --benchmark_out_format=csv \
  >"$work/host_bench.txt" 2>&1 || { cat "$work/host_bench.txt" >&2; exit 1; }
grep -m1 -E '^Run on|CPU' "$work/host_bench.txt" || true
awk -v csv="$results/host_times.csv" -f bench/host/ratios.awk "$work/host_bench.csv"
echo "Wrote $results/host_times.csv"
bench/render-tables.sh
