# SPDX-License-Identifier: MIT
# Turns the driver's region descriptions pasted beside insn_counter's counts
# ("WHAT SHAPE LENGTH ALIGN COUNT" per line) into the table on stdout, the
# CSV file `csv`, and the targets summary. Fails if the counter does not
# reproduce the known walks exactly.
#
# A figure is a region's count less the empty region's: the call instruction
# and its delay slot (which loads the argument) plus everything the callee
# executes, its save, GOT set-up, store and return included.

# The targets, in the order the summary lists them.
BEGIN {
  PATH_16 = declare("path_like, L=16: at most 80 instructions")
  PATH_64 = declare("path_like, L=64: at most 110 instructions")
  PATH_LONG = declare("path_like, L>=1024: at most 0.35x the baseline")
  LONG = declare("every shape, L>=32: at most 1.0x the baseline")
  SHORT = declare("every shape, L<32: at most 1.15x the baseline")
  TINY = declare("every shape, L<8: at most 60 instructions")
  NO_SLASH_4096 = declare("no_slash, L=4096: at most 0.8x the baseline")
}

function declare(target) { order[++targets] = target; return target }

function fail(message) { print "report: " message > "/dev/stderr"; failed = 1; exit 1 }

# Records one target check on the current row; `value` against `limit`,
# which is an instruction count or, with unit "x", a ratio to the baseline.
function check(target, value, limit, unit,   ok, text) {
  ok = value <= limit
  text = sprintf("<=%s%s %s", unit == "x" ? sprintf("%.2f", limit) : limit, unit,
                 ok ? "ok" : "FAIL")
  row_checks = row_checks (row_checks == "" ? "" : "; ") text
  checked[target]++
  if (!ok) missed[target]++
  if (!(target in worst) || value / limit > worst[target] / worst_limit[target]) {
    worst[target] = value
    worst_limit[target] = limit
    worst_row[target] = shape " L=" length_ " align=" align
    worst_unit[target] = unit
  }
}

{
  what = $1; shape = $2; length_ = $3; align = $4; count = $5
  if (NF != 5) fail("line " NR " is not WHAT SHAPE LENGTH ALIGN COUNT: " $0)
  if (what == "empty") {
    if (empty != "" && count != empty) fail("empty regions differ: " empty " and " count)
    empty = count
    next
  }
  if (empty == "") fail("no empty region before " what)
  net = count - empty
  # The call and its delay slot, then the walk itself (see known_walks.cpp).
  if (what == "known_walk_delay" || what == "known_walk_annulled") {
    expected = 2 + 3 * length_ + (what == "known_walk_delay" ? 5 : 4)
    if (net != expected) fail(what " at L=" length_ ": counted " net ", the code has " expected)
    walks++
    next
  }
  key = shape SUBSEP length_ SUBSEP align
  if (!(key in seen)) { seen[key] = 1; keys[++rows] = key }
  insns[what, key] = net
}

END {
  if (failed) exit 1
  if (walks == 0) fail("no known walks: the counter was not checked")
  printf "Counter checked: %d known walks counted exactly; marker overhead %d instructions.\n\n",
         walks, empty
  header = sprintf("%-15s %5s %5s %12s %10s %6s  %s", "shape", "L", "align",
                   "setprogname", "baseline", "ratio", "targets")
  print header
  gsub(/./, "-", header); print header
  print "shape,length,align,setprogname_insns,baseline_insns,ratio,targets" > csv
  for (r = 1; r <= rows; r++) {
    split(keys[r], field, SUBSEP)
    shape = field[1]; length_ = field[2]; align = field[3]
    if (!(("setprogname", keys[r]) in insns) || !(("baseline", keys[r]) in insns))
      fail("row " shape " " length_ " " align " lacks one of the two functions")
    ours = insns["setprogname", keys[r]]
    base = insns["baseline", keys[r]]
    ratio = ours / base
    row_checks = ""
    if (shape == "path_like" && length_ == 16) check(PATH_16, ours, 80, "")
    if (shape == "path_like" && length_ == 64) check(PATH_64, ours, 110, "")
    if (shape == "path_like" && length_ >= 1024) check(PATH_LONG, ratio, 0.35, "x")
    if (length_ >= 32) check(LONG, ratio, 1.0, "x")
    else check(SHORT, ratio, 1.15, "x")
    if (length_ < 8) check(TINY, ours, 60, "")
    if (shape == "no_slash" && length_ == 4096) check(NO_SLASH_4096, ratio, 0.8, "x")
    printf "%-15s %5d %5d %12d %10d %6.3f  %s\n", shape, length_, align, ours, base, ratio, row_checks
    printf "%s,%d,%d,%d,%d,%.4f,%s\n", shape, length_, align, ours, base, ratio, row_checks > csv
  }
  printf "\n%-48s %6s %6s  %s\n", "target", "rows", "missed", "worst row (value)"
  for (t = 1; t <= targets; t++) {
    target = order[t]
    value = worst_unit[target] == "x" ? sprintf("%.3fx", worst[target]) : worst[target] " insns"
    printf "%-48s %6d %6d  %s (%s)\n", target, checked[target], missed[target] + 0,
           worst_row[target], value
    all_missed += missed[target]
  }
  printf "\n%s\n", all_missed ? all_missed " target checks missed." : "Every target met."
}
