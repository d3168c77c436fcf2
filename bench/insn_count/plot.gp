# SPDX-License-Identifier: MIT
# Instructions per call against string length, from report.awk's CSVs:
#   gnuplot -e "csv='IN.csv'; real_names='NAMES.csv'; png='OUT.png'" plot.gp
# One panel per start alignment; solid lines are setprogname, dashed lines
# the baseline, one colour per shape. L = 0 has no place on a log axis. A
# third panel shows every real name, filled points setprogname, open points
# the baseline, with the totals from the CSV in its key.
set terminal pngcairo size 2400,700 font "DejaVu Sans,11" noenhanced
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

set multiplot layout 1,3 title "setprogname vs glibc strrchr + the same store, instructions counted under qemu-sparc64"
do for [align in "0 3"] {
  set title sprintf("start alignment %s (mod 8)", align)
  plot for [i = 1:4] rows(word(shapes, i), align + 0) using 2:4 with linespoints \
         lw 2 pt 7 ps 0.8 lc rgb word(colours, i) title "setprogname, ".word(shapes, i), \
       for [i = 1:4] rows(word(shapes, i), align + 0) using 2:5 with linespoints \
         lw 2 dt 2 pt 6 ps 0.8 lc rgb word(colours, i) title "baseline, ".word(shapes, i)
}
set title "real names (full path, bare name), as packed for a new program"
forms = "real_full_path real_bare_name"
form_colours = "#1f77b4 #ff7f0e"
names(form) = sprintf("< awk -F, '$1 == \"%s\"' '%s'", form, real_names)
total(form) = system(sprintf("awk -F, '$1 == \"%s\" { n = $7; sub(/.*slower on /, \"\", n); sub(/;.*/, \"\", n); printf \"%%.3fx, slower on %%s\", $6, n }' '%s'", form, csv))
set xrange [0.8:128]
set yrange [16:512]
set key bottom right
plot for [i = 1:2] names(word(forms, i)) using 2:3 with points pt 7 ps 0.5 \
       lc rgb word(form_colours, i) title "setprogname, ".word(forms, i)." (".total(word(forms, i)).")", \
     for [i = 1:2] names(word(forms, i)) using 2:4 with points pt 6 ps 0.5 \
       lc rgb word(form_colours, i) title "baseline, ".word(forms, i)
unset multiplot
