# SPDX-License-Identifier: MIT
# Instructions per call against string length, from report.awk's CSV:
#   gnuplot -e "csv='IN.csv'; png='OUT.png'" plot.gp
# One panel per start alignment; solid lines are setprogname, dashed lines
# the baseline, one colour per shape. L = 0 has no place on a log axis.
set terminal pngcairo size 1600,700 font "DejaVu Sans,11" noenhanced
set output png
set datafile separator ","
set logscale xy 2
set format x "%g"
set format y "%g"
set xrange [0.8:5000]
set yrange [16:*]
set grid xtics ytics mxtics mytics lc rgb "#dddddd"
set key top left box opaque font ",10"
set xlabel "string length L (bytes)"
set ylabel "instructions per call (sparc64)"

shapes = "path_like slash_near_end no_slash slash_at_start"
colours = "#1f77b4 #d62728 #2ca02c #9467bd"
rows(shape, align) = sprintf("< awk -F, 'NR > 1 && $1 == \"%s\" && $2 > 0 && $3 == %d' '%s'", shape, align, csv)

set multiplot layout 1,2 title "setprogname vs glibc strrchr + the same store, instructions counted under qemu-sparc64"
do for [align in "0 3"] {
  set title sprintf("start alignment %s (mod 8)", align)
  plot for [i = 1:4] rows(word(shapes, i), align + 0) using 2:4 with linespoints \
         lw 2 pt 7 ps 0.8 lc rgb word(colours, i) title "setprogname, ".word(shapes, i), \
       for [i = 1:4] rows(word(shapes, i), align + 0) using 2:5 with linespoints \
         lw 2 dt 2 pt 6 ps 0.8 lc rgb word(colours, i) title "baseline, ".word(shapes, i)
}
unset multiplot
