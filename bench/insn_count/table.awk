# SPDX-License-Identifier: MIT
# The table of every ABI from insn_counter's totals (bench/results/insns.csv):
#   awk [-v markdown=1] -f table.awk insns.csv
# One row per preset: for the full paths, the bare names and the shapes
# table, setprogname's instructions over the platform's, and how many
# strings (rows) ours is slower on; and the platform's functions that ran
# ("-" where none could be named: a C library loaded at run time).
BEGIN { FS = "," }
NR == 1 { next }
{
  if (!($1 in seen)) { seen[$1] = 1; order[++presets] = $1; abi[$1] = $2; platform[$1] = $11 }
  cell[$1, $3] = sprintf("%.2fx, %d/%d slower", $8, $9, $4)
}
END {
  split("real_full_path real_bare_name shapes", corpora, " ")
  if (markdown) {
    print "| preset | ABI | full paths | bare names | shapes | platform's functions |"
    print "|---|---|---|---|---|---|"
  } else {
    printf "%-12s %-24s %-22s %-22s %-22s %s\n", "preset", "ABI", "full paths", "bare names",
           "shapes", "platform's functions"
  }
  for (i = 1; i <= presets; i++) {
    p = order[i]
    for (c = 1; c <= 3; c++) text[c] = (p, corpora[c]) in cell ? cell[p, corpora[c]] : "-"
    functions = platform[p] == "" ? "-" : platform[p]
    if (markdown && platform[p] != "") {
      functions = "`" platform[p] "`"
      gsub(/ /, "` `", functions)
    }
    if (markdown)
      printf "| `%s` | %s | %s | %s | %s | %s |\n", p, abi[p], text[1], text[2], text[3], functions
    else
      printf "%-12s %-24s %-22s %-22s %-22s %s\n", p, abi[p], text[1], text[2], text[3], functions
  }
}
