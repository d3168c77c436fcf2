# SPDX-License-Identifier: MIT
# Every ABI's instruction counts, from bench/results/insns.csv:
#   gnuplot -e "csv='insns.csv'; png='insns.png'" abi_plot.gp
# Per preset, setprogname's instructions over the platform's strrchr with
# the same store, on the full paths, the bare names and the shapes table;
# below 1 ours runs fewer.
set terminal pngcairo size 1600,600 font "DejaVu Sans,11" noenhanced
set output png
set datafile separator ","
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.85 border -1
set boxwidth 0.9
set yrange [0:*]
set grid ytics lc rgb "#dddddd"
set key top right box opaque
set xtics rotate by -35 nomirror
set ylabel "instructions, setprogname / platform strrchr + store"
set title "setprogname against the platform's strrchr with the same store, instructions counted under qemu (host: qemu-x86_64 -cpu max)"
rows(corpus) = sprintf("< awk -F, 'NR > 1 && $3 == \"%s\"' '%s'", corpus, csv)
plot rows("real_full_path") using 8:xtic(1) lc rgb "#1f77b4" title "real names, full paths", \
     rows("real_bare_name") using 8 lc rgb "#ff7f0e" title "real names, bare names", \
     rows("shapes") using 8 lc rgb "#2ca02c" title "shapes table (total)", \
     1 with lines lw 2 dt 2 lc rgb "#444444" title "as many as the platform's"
