# SPDX-License-Identifier: MIT
# corpus_timer's runs (form,run,function,ns_per_call) into one row per form:
# the median of each function's runs, the ratio of the medians, the median
# of the runs' own ratios (each setprogname run over the platform's run
# beside it, which follows a machine whose load drifts better), and the
# range of the runs. Writes the table to stdout and to `csv`.
NR == 1 { next }
{
  n = ++runs[$1, $3]
  ns[$1, $3, n] = $4
  by_run[$1, $3, $2] = $4
  if (!($1 in seen)) { seen[$1] = 1; forms[++form_count] = $1 }
}

function median(form, function_name,   n, i) {
  n = runs[form, function_name]
  for (i = 1; i <= n; i++) values[i] = ns[form, function_name, i]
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
  print "form,runs,setprogname_ns,platform_ns,ratio,run_ratio,setprogname_range,platform_range" > csv
  printf "%-6s %5s %14s %12s %7s %9s  %s\n", "form", "runs", "setprogname ns", "platform ns",
         "ratio", "run ratio", "range of the runs (setprogname; platform)"
  for (f = 1; f <= form_count; f++) {
    form = forms[f]
    ours = median(form, "setprogname"); ours_range = sprintf("%.3f-%.3f", low, high)
    base = median(form, "platform"); base_range = sprintf("%.3f-%.3f", low, high)
    if (runs[form, "setprogname"] != runs[form, "platform"]) {
      print "medians: " form ": the two functions ran a different number of times" > "/dev/stderr"
      exit 1
    }
    n = 0
    for (key in by_run) {
      split(key, k, SUBSEP)
      if (k[1] != form || k[2] != "setprogname") continue
      if (!((form, "platform", k[3]) in by_run)) {
        print "medians: " form " run " k[3] " has no platform time" > "/dev/stderr"
        exit 1
      }
      run_ratios[++n] = by_run[key] / by_run[form, "platform", k[3]]
    }
    run_ratio = median_of(run_ratios, n)
    printf "%-6s %5d %14.3f %12.3f %6.3fx %8.3fx  %s; %s\n", form, runs[form, "setprogname"],
           ours, base, ours / base, run_ratio, ours_range, base_range
    printf "%s,%d,%.4f,%.4f,%.4f,%.4f,%s,%s\n", form, runs[form, "setprogname"], ours, base,
           ours / base, run_ratio, ours_range, base_range > csv
  }
}
