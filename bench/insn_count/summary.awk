# SPDX-License-Identifier: MIT
# One preset's counts, for the table of every ABI: reads the driver's region
# descriptions pasted beside insn_counter's counts (the lines report.awk
# reads) and appends CSV rows, without a header, to
#   totals  preset,abi,corpus,strings,bytes,setprogname_insns,platform_insns,ratio,slower,
#           setprogname_ran,platform_ran
#           for the corpora real_full_path, real_bare_name and shapes (the
#           shapes table, every row once; "strings" counts its rows); the
#           last two name the functions each side ran, from `symbols`
#           (insn_counter's names per region), without the wrappers
#   shapes  preset,shape,length,align,setprogname_insns,platform_insns,ratio
# A figure is a region's count less the empty region's, as in report.awk.

function fail(message) { print "summary: " preset ": " message > "/dev/stderr"; failed = 1; exit 1 }

function add(corpus, length_, ours, base) {
  strings[corpus]++
  bytes[corpus] += length_
  total_ours[corpus] += ours
  total_base[corpus] += base
  if (ours > base) slower[corpus]++
}

# The names a region ran, less the wrappers common to every region.
function ran(what,   line, n, i, name) {
  if ((getline line < symbols) <= 0) fail("fewer lines in " symbols " than regions")
  n = split(line, name, " ")
  for (i = 1; i <= n; i++) {
    # The driver's measure<...> wrapper and the markers are in every region.
    if (name[i] ~ /measure|^bench_mark_/ || name[i] == "glibc_setprogname") continue
    if (!((what, name[i]) in ran_by)) {
      ran_by[what, name[i]] = 1
      names[what] = names[what] (names[what] == "" ? "" : " ") name[i]
    }
  }
}

{ ran($1) }

$1 == "empty" {
  if (empty != "" && $5 != empty) fail("empty regions differ: " empty " and " $5)
  empty = $5
  next
}
$1 ~ /^known_walk/ { next }
{
  if (empty == "") fail("no empty region before " $1)
  if ($1 != "setprogname" && $1 != "baseline") fail("line " NR ": unknown region " $1)
  real = $2 ~ /^real_/
  if (NF != (real ? 6 : 5)) fail("line " NR " has " NF " fields: " $0)
  net = $NF - empty
  # The driver measures setprogname, then the platform's, on each string.
  if ($1 == "setprogname") {
    if (pending != "") fail("line " NR ": two setprogname regions without the platform's between")
    pending = net; pending_key = $2 SUBSEP $3 SUBSEP $4
    next
  }
  if (pending == "" || pending_key != $2 SUBSEP $3 SUBSEP $4)
    fail("line " NR ": the platform's region has no setprogname region before it")
  if (real) {
    add($2, $3, pending, net)
  } else {
    add("shapes", $3, pending, net)
    printf "%s,%s,%d,%d,%d,%d,%.4f\n", preset, $2, $3, $4, pending, net, pending / net > shapes
  }
  pending = ""
}

END {
  if (failed) exit 1
  if (pending != "") fail("a setprogname region has no platform region after it")
  if ((getline line < symbols) > 0) fail("more lines in " symbols " than regions")
  split("real_full_path real_bare_name shapes", corpora, " ")
  for (i = 1; i <= 3; i++) {
    c = corpora[i]
    if (!(c in strings)) continue
    printf "%s,%s,%s,%d,%d,%d,%d,%.4f,%d,%s,%s\n", preset, abi, c, strings[c], bytes[c],
           total_ours[c], total_base[c], total_ours[c] / total_base[c], slower[c],
           names["setprogname"], names["baseline"] > totals
  }
}
