# SPDX-License-Identifier: MIT
# The host's wall-clock runs, from bench/results/host_wallclock_runs.csv:
#   gnuplot -e "csv='host_wallclock_runs.csv'; png='host_wallclock.png'" wallclock_plot.gp
# Nanoseconds per call over the real names, one point per run (each run its
# own process), in the order the runs alternated; a panel per order and form.
set terminal pngcairo size 1400,900 font "DejaVu Sans,11" noenhanced
set output png
set datafile separator ","
set grid xtics ytics lc rgb "#dddddd"
set key top right box opaque
set xlabel "run"
set ylabel "ns per call"
set yrange [0:*]
runs(order, form, function_name) = sprintf("< awk -F, '$1 == \"%s\" && $2 == \"%s\" && $4 == \"%s\"' '%s'", order, form, function_name, csv)
set multiplot layout 2,2 title "setprogname against the platform's strrchr with the same store, wall-clock on the host"
do for [order in "varied in-order"] {
  do for [form in "full bare"] {
    set title sprintf("real names, %s, %s", (form eq "full" ? "full paths" : "bare names"), (order eq "varied" ? "varied order" : "in order"))
    plot runs(order, form, "setprogname") using 3:5 with linespoints pt 7 lw 2 lc rgb "#1f77b4" title "setprogname", \
         runs(order, form, "platform") using 3:5 with linespoints pt 6 lw 2 dt 2 lc rgb "#d62728" title "platform strrchr + store"
  }
}
unset multiplot
