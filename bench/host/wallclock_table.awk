# SPDX-License-Identifier: MIT
# The wall-clock medians (bench/results/host_wallclock.csv, as medians.awk
# writes them) as a Markdown table:
#   awk -f wallclock_table.awk host_wallclock.csv
BEGIN {
  FS = ","
  name["full"] = "full paths"; name["bare"] = "bare names"
  order["varied"] = "varied"; order["in-order"] = "in order"
}
NR == 1 {
  if ($0 != "order,form,runs,setprogname_ns,platform_ns,ratio,run_ratio,setprogname_range,platform_range") {
    print "wallclock_table: unexpected header: " $0 > "/dev/stderr"; exit 1
  }
  print "| order | real names | setprogname | platform | ratio of the medians | median of the run ratios | runs (range, ns: setprogname; platform) |"
  print "|---|---|---|---|---|---|---|"
  next
}
{
  printf "| %s | %s | %.2f ns | %.2f ns | %.2fx | %.2fx | %d (%s; %s) |\n",
         $1 in order ? order[$1] : $1, $2 in name ? name[$2] : $2, $4, $5, $6, $7, $3, $8, $9
}
