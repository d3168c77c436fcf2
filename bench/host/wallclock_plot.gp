# SPDX-License-Identifier: MIT
# The host's wall-clock runs, from bench/results/host_wallclock_runs.csv:
#   gnuplot -e "csv='host_wallclock_runs.csv'; png='host_wallclock.png'" wallclock_plot.gp
# Nanoseconds per call over the real names, one point per run (each run its
# own process), in the order the runs alternated; a panel per form.
set terminal pngcairo size 1400,500 font "DejaVu Sans,11" noenhanced
set output png
set datafile separator ","
set grid xtics ytics lc rgb "#dddddd"
set key top right box opaque
set xlabel "run"
set ylabel "ns per call"
set yrange [0:*]
runs(form, function_name) = sprintf("< awk -F, '$1 == \"%s\" && $3 == \"%s\"' '%s'", form, function_name, csv)
set multiplot layout 1,2 title "setprogname against the platform's strrchr with the same store, wall-clock on the host"
do for [form in "full bare"] {
  set title (form eq "full" ? "real names, full paths" : "real names, bare names")
  plot runs(form, "setprogname") using 2:4 with linespoints pt 7 lw 2 lc rgb "#1f77b4" title "setprogname", \
       runs(form, "platform") using 2:4 with linespoints pt 6 lw 2 dt 2 lc rgb "#d62728" title "platform strrchr + store"
}
unset multiplot
