# SPDX-License-Identifier: MIT
# corpus_timer's runs (form,run,function,ns_per_call) into one row per form:
# the median of each function's runs, the ratio of the medians, and the
# range of the runs. Writes the table to stdout and to `csv`.
NR == 1 { next }
{
  n = ++runs[$1, $3]
  ns[$1, $3, n] = $4
  if (!($1 in seen)) { seen[$1] = 1; forms[++form_count] = $1 }
}

function median(form, function_name,   n, i, j, t, v) {
  n = runs[form, function_name]
  for (i = 1; i <= n; i++) v[i] = ns[form, function_name, i]
  for (i = 2; i <= n; i++)
    for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
  low = v[1]; high = v[n]
  return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}

END {
  print "form,runs,setprogname_ns,platform_ns,ratio,setprogname_range,platform_range" > csv
  printf "%-6s %5s %14s %12s %7s  %s\n", "form", "runs", "setprogname ns", "platform ns", "ratio",
         "range of the runs (setprogname; platform)"
  for (f = 1; f <= form_count; f++) {
    form = forms[f]
    ours = median(form, "setprogname"); ours_range = sprintf("%.3f-%.3f", low, high)
    base = median(form, "platform"); base_range = sprintf("%.3f-%.3f", low, high)
    if (runs[form, "setprogname"] != runs[form, "platform"]) {
      print "medians: " form ": the two functions ran a different number of times" > "/dev/stderr"
      exit 1
    }
    printf "%-6s %5d %14.3f %12.3f %6.3fx  %s; %s\n", form, runs[form, "setprogname"], ours, base,
           ours / base, ours_range, base_range
    printf "%s,%d,%.4f,%.4f,%.4f,%s,%s\n", form, runs[form, "setprogname"], ours, base,
           ours / base, ours_range, base_range > csv
  }
}
