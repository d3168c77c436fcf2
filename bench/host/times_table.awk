# SPDX-License-Identifier: MIT
# The Google Benchmark times by shape (bench/results/host_times.csv, as
# ratios.awk writes them) as a Markdown table:
#   awk -f times_table.awk host_times.csv
BEGIN { FS = "," }
NR == 1 {
  if ($0 !~ /^shape,length,libc_strrchr_ns,glibc_strrchr_ns,byte_loop_ns,/) {
    print "times_table: unexpected header: " $0 > "/dev/stderr"; exit 1
  }
  print "| shape | length | `_libc_strrchr` | glibc's `strrchr` | byte loop | ours / glibc's | loop / ours | `setprogname` | the setter over glibc's `strrchr` | ours / that | targets |"
  print "|---|---|---|---|---|---|---|---|---|---|---|"
  next
}
{
  printf "| %s | %d | %.2f ns | %.2f ns | %.2f ns | %.2fx | %.2fx | %.2f ns | %.2f ns | %.2fx | %s |\n",
         $1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11 == "" ? "-" : $11
}
