# SPDX-License-Identifier: MIT
# corpus_timer's runs (order,form,run,function,ns_per_call) into one row per
# order and form: the median of each function's runs, the ratio of the
# medians, the median of the runs' own ratios (each setprogname run over the
# platform's run beside it, which follows a machine whose load drifts
# better), and the range of the runs. Writes the table to stdout and to
# `csv`.
NR == 1 { next }
{
  key = $1 SUBSEP $2
  n = ++runs[key, $4]
  ns[key, $4, n] = $5
  by_run[key, $4, $3] = $5
  if (!(key in seen)) { seen[key] = 1; keys[++key_count] = key }
}

function median(key, function_name,   n, i) {
  n = runs[key, function_name]
  for (i = 1; i <= n; i++) values[i] = ns[key, function_name, i]
  return median_of(values, n)
}

# The median of v[1..n], which it sorts; low and high become its ends.
function median_of(v, n,   i, j, t) {
  for (i = 2; i <= n; i++)
    for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
  low = v[1]; high = v[n]
  return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}

END {
  print "order,form,runs,setprogname_ns,platform_ns,ratio,run_ratio,setprogname_range,platform_range" > csv
  printf "%-8s %-6s %5s %14s %12s %7s %9s  %s\n", "order", "form", "runs", "setprogname ns",
         "platform ns", "ratio", "run ratio", "range of the runs (setprogname; platform)"
  for (k = 1; k <= key_count; k++) {
    key = keys[k]
    split(key, name, SUBSEP)
    ours = median(key, "setprogname"); ours_range = sprintf("%.3f-%.3f", low, high)
    base = median(key, "platform"); base_range = sprintf("%.3f-%.3f", low, high)
    if (runs[key, "setprogname"] != runs[key, "platform"]) {
      print "medians: " name[1] " " name[2] ": the two functions ran a different number of times" > "/dev/stderr"
      exit 1
    }
    n = 0
    for (run_key in by_run) {
      split(run_key, r, SUBSEP)
      if (r[1] != name[1] || r[2] != name[2] || r[3] != "setprogname") continue
      if (!((key, "platform", r[4]) in by_run)) {
        print "medians: " name[1] " " name[2] " run " r[4] " has no platform time" > "/dev/stderr"
        exit 1
      }
      run_ratios[++n] = by_run[run_key] / by_run[key, "platform", r[4]]
    }
    run_ratio = median_of(run_ratios, n)
    printf "%-8s %-6s %5d %14.3f %12.3f %6.3fx %8.3fx  %s; %s\n", name[1], name[2],
           runs[key, "setprogname"], ours, base, ours / base, run_ratio, ours_range, base_range
    printf "%s,%s,%d,%.4f,%.4f,%.4f,%.4f,%s,%s\n", name[1], name[2], runs[key, "setprogname"],
           ours, base, ours / base, run_ratio, ours_range, base_range > csv
  }
}
