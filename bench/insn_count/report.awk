# SPDX-License-Identifier: MIT
# Turns the driver's region descriptions pasted beside insn_counter's counts
# into the table on stdout, the CSV file `csv`, and the targets summary.
# Lines are "WHAT SHAPE LENGTH ALIGN COUNT" for the string shapes and
# "WHAT FORM LENGTH ALIGN STRING COUNT" for the real names, whose strings
# are also written one a line to `real_names_csv` (for the plot; that file
# is not kept). Rows of `previous`, the CSV this run replaces, are shown
# beside the new ones. Fails if the counter does not reproduce the known
# walks exactly.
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
  SLASH_AT_START_4096 = declare("slash_at_start, L=4096: at most 0.8x the baseline")
  TINY_ODD_STRETCH = declare("stretch: every shape, L<=1 at align 3: at most 1.35x")
  TINY_STRETCH = declare("stretch: every shape, L<8: at most 64 instructions")
  REAL_PATHS = declare("real names, full paths: at most 0.46x the baseline")
  REAL_NAMES = declare("real names, bare names: at most 0.67x the baseline")
  REAL_NAMES_SLOWER = declare("real names, bare names: at most 8 slower than the baseline")
  REAL_NONE_SLOWER = declare("stretch: real names, none slower than the baseline")
  real_form_limit["real_full_path"] = 0.46
  real_form_limit["real_bare_name"] = 0.67
  real_forms[1] = "real_full_path"; real_forms[2] = "real_bare_name"
  if (previous != "")
    while ((getline line < previous) > 0) {
      split(line, field, ",")
      if (field[1] != "shape") was[field[1], field[2], field[3]] = field[4]
    }
}

function declare(target) { order[++targets] = target; return target }

function over(value, limit) { return limit > 0 ? value / limit : value + 1 }

function fail(message) { print "report: " message > "/dev/stderr"; failed = 1; exit 1 }

# Records one target check on the current row; `value` against `limit`,
# which is an instruction count, with unit "x" a ratio to the baseline, or
# with unit " slower" a number of strings. The worst row is the one furthest
# over its limit (by how much, for a limit of zero).
function check(target, value, limit, unit,   ok, text) {
  ok = value <= limit
  text = sprintf("<=%s%s %s", unit == "x" ? sprintf("%.2f", limit) : limit, unit,
                 ok ? "ok" : "FAIL")
  row_checks = row_checks (row_checks == "" ? "" : "; ") text
  checked[target]++
  if (!ok) missed[target]++
  if (!(target in worst) || over(value, limit) > over(worst[target], worst_limit[target])) {
    worst[target] = value
    worst_limit[target] = limit
    worst_row[target] = shape " L=" length_ " align=" align
    worst_unit[target] = unit
  }
}

$2 ~ /^real_/ {
  if (NF != 6) fail("line " NR " is not WHAT FORM LENGTH ALIGN STRING COUNT: " $0)
  if (empty == "") fail("no empty region before " $1)
  # The two functions take turns on each string.
  form = $2
  i = ++real_seen[$1, form]
  real_insns[$1, form, i] = $6 - empty
  real_length[form, i] = $3
  real_string[form, i] = $5
  if (i > real_count[form]) real_count[form] = i
  next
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
  header = sprintf("%-15s %5s %5s %12s %10s %6s %6s  %s", "shape", "L", "align",
                   "setprogname", "baseline", "ratio", "was", "targets")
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
    if (shape == "slash_at_start" && length_ == 4096) check(SLASH_AT_START_4096, ratio, 0.8, "x")
    if (length_ <= 1 && align == 3) check(TINY_ODD_STRETCH, ratio, 1.35, "x")
    if (length_ < 8) check(TINY_STRETCH, ours, 64, "")
    before = (shape, length_, align) in was ? was[shape, length_, align] : "-"
    if (before != "-" && ours > before + 0) worse_rows = worse_rows sprintf("\n  %s L=%d align=%d: %d, was %d", shape, length_, align, ours, before)
    if (before != "-" && ours < before + 0) better++
    printf "%-15s %5d %5d %12d %10d %6.3f %6s  %s\n", shape, length_, align, ours, base, ratio,
           before, row_checks
    printf "%s,%d,%d,%d,%d,%.4f,%s\n", shape, length_, align, ours, base, ratio, row_checks > csv
  }
  if (previous != "")
    printf "\nAgainst the results this run replaces: %d rows better, %s\n", better + 0,
           worse_rows == "" ? "none worse." : "worse:" worse_rows
  report_real_names()
  printf "\n%-58s %6s %6s  %s\n", "target", "rows", "missed", "worst row (value)"
  for (t = 1; t <= targets; t++) {
    target = order[t]
    value = worst_unit[target] == "x" ? sprintf("%.3fx", worst[target]) : \
            worst[target] (worst_unit[target] == "" ? " insns" : worst_unit[target])
    if (!(target in checked)) continue
    printf "%-58s %6d %6d  %s (%s)\n", target, checked[target], missed[target] + 0,
           worst_row[target], value
    all_missed += missed[target]
  }
  printf "\n%s\n", all_missed ? all_missed " target checks missed." : "Every target met."
}

# The real names, one total per form: the strings, their bytes, the two
# functions' instructions over all of them, and the strings ours is slower
# on, the slowest (by ratio) named.
function report_real_names(   f, form, i, n, ours, base, bytes, slower, slowest, pick, j, k, best, text) {
  if (!("real_full_path" in real_count)) return
  printf "\nReal names: %d executables under the directories of a standard PATH\n",
         real_count["real_full_path"]
  printf "%-15s %7s %7s %12s %10s %6s %7s  %s\n", "form", "strings", "bytes",
         "setprogname", "baseline", "ratio", "slower", "slowest against the baseline"
  for (f = 1; f <= 2; f++) {
    form = real_forms[f]
    n = real_count[form]
    ours = base = bytes = slower = 0
    split("", ratio_of)
    for (i = 1; i <= n; i++) {
      if (!(("setprogname", form, i) in real_insns) || !(("baseline", form, i) in real_insns))
        fail(form " string " i " lacks one of the two functions")
      ours += real_insns["setprogname", form, i]
      base += real_insns["baseline", form, i]
      bytes += real_length[form, i]
      ratio_of[i] = real_insns["setprogname", form, i] / real_insns["baseline", form, i]
      if (ratio_of[i] > 1) slower++
      printf "%s,%d,%d,%d\n", form, real_length[form, i], real_insns["setprogname", form, i],
             real_insns["baseline", form, i] > real_names_csv
    }
    # The five highest ratios, by selection.
    slowest = ""
    split("", taken)
    for (k = 1; k <= 5 && k <= n; k++) {
      best = 0
      for (i = 1; i <= n; i++)
        if (!(i in taken) && (best == 0 || ratio_of[i] > ratio_of[best])) best = i
      taken[best] = 1
      slowest = slowest (k > 1 ? ", " : "") sprintf("%s %d vs %d", real_string[form, best],
                real_insns["setprogname", form, best], real_insns["baseline", form, best])
    }
    shape = form; length_ = bytes; align = "any"
    row_checks = ""
    check(form == "real_full_path" ? REAL_PATHS : REAL_NAMES, ours / base, real_form_limit[form], "x")
    if (form == "real_bare_name") check(REAL_NAMES_SLOWER, slower, 8, " slower")
    check(REAL_NONE_SLOWER, slower, 0, " slower")
    printf "%-15s %7d %7d %12d %10d %6.3f %7d  %s\n", form, n, bytes, ours, base, ours / base,
           slower, slowest
    text = sprintf("%s; slower on %d of %d; slowest: %s", row_checks, slower, n, slowest)
    gsub(/,/, "", text)
    printf "%s,%d,any,%d,%d,%.4f,%s\n", form, bytes, ours, base, ours / base, text > csv
  }
  close(real_names_csv)
}
