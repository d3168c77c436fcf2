# SPDX-License-Identifier: MIT
# Pairs host_bench's fastest repetitions (Google Benchmark CSV, names
# FUNCTION/SHAPE/LENGTH_min) into ratios: the library's search against
# glibc's strrchr and against the byte loop, and setprogname against the
# same setter over glibc's strrchr. Writes the table to stdout and to `csv`,
# with the host targets checked on every row they apply to.

BEGIN { FS = "," }

$1 ~ /_min"$/ {
  name = $1
  gsub(/"/, "", name)
  sub(/_min$/, "", name)
  split(name, part, "/")
  ns[part[1], part[2], part[3]] = $4
  if (!((part[2], part[3]) in seen)) { seen[part[2], part[3]] = 1; keys[++rows] = part[2] SUBSEP part[3] }
  if ($5 != "ns") { print "ratios: expected times in ns, got " $5 > "/dev/stderr"; exit 1 }
}

function time_of(function_name, key,   t) {
  if (!((function_name, key) in ns)) {
    split(key, k, SUBSEP)
    print "ratios: no time for " function_name "/" k[1] "/" k[2] > "/dev/stderr"
    exit 1
  }
  return ns[function_name, key]
}

# Rows by shape, then by length; repetitions run interleaved, in any order.
function before(a, b,   x, y) {
  split(a, x, SUBSEP); split(b, y, SUBSEP)
  return x[1] < y[1] || (x[1] == y[1] && x[2] + 0 < y[2] + 0)
}

END {
  for (i = 2; i <= rows; i++)
    for (j = i; j > 1 && before(keys[j], keys[j - 1]); j--) {
      swap = keys[j]; keys[j] = keys[j - 1]; keys[j - 1] = swap
    }
  if (rows == 0) { print "ratios: no times in the benchmark output" > "/dev/stderr"; exit 1 }
  printf "%-10s %5s %9s %9s %9s %11s %11s %9s %9s %9s  %s\n", "shape", "L",
         "libc_ns", "glibc_ns", "loop_ns", "libc/glibc", "loop/libc",
         "set_ns", "gset_ns", "set/gset", "targets"
  print "shape,length,libc_strrchr_ns,glibc_strrchr_ns,byte_loop_ns,libc_over_glibc," \
        "byte_loop_over_libc,setprogname_ns,glibc_setprogname_ns,setprogname_over_glibc_setprogname,targets" > csv
  for (r = 1; r <= rows; r++) {
    key = keys[r]
    split(key, k, SUBSEP)
    ours = time_of("libc_strrchr", key); glibc = time_of("glibc_strrchr", key)
    loop = time_of("byte_loop", key)
    set = time_of("setprogname", key); gset = time_of("glibc_setprogname", key)
    checks = ""
    if (k[2] <= 64) {
      ok = ours / glibc <= 2
      checks = sprintf("libc/glibc <= 2: %s", ok ? "ok" : "FAIL")
      total++; missed += !ok
    }
    if (k[2] == 4096) {
      ok = loop / ours >= 5
      checks = sprintf("loop/libc >= 5: %s", ok ? "ok" : "FAIL")
      total++; missed += !ok
    }
    printf "%-10s %5d %9.2f %9.2f %9.2f %11.2f %11.2f %9.2f %9.2f %9.2f  %s\n", k[1], k[2],
           ours, glibc, loop, ours / glibc, loop / ours, set, gset, set / gset, checks
    printf "%s,%d,%.3f,%.3f,%.3f,%.4f,%.4f,%.3f,%.3f,%.4f,%s\n", k[1], k[2], ours, glibc, loop,
           ours / glibc, loop / ours, set, gset, set / gset, checks > csv
  }
  printf "\nHost targets: %d of %d checks met.\n", total - missed, total
}
