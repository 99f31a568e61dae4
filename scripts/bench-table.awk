# The table of scripts/bench: reads what the benchmark runs printed, one block per run
# ("bench: <binary> <load>" ... "bench end: <load> <seconds>"), and prints one row per goal with
# the median of its runs' measures, their lowest and highest, the median of the run's and the
# floor's times, the highest peak RSS and the load before the first run and after the last.
#
# A goal is met when its median meets the goal's bound ("<= 1.3x", ">= 0.80x", "<= 200 MB") and at
# least half its runs report it met (a goal with a second condition, such as "no DDL"): one good
# run is not enough. A fast wrong run must not pass, so a goal is FAILED, whatever its measure,
# when any run of its binary
#   - ended with an error or was killed ("failed: <binary> (exit <n>)", written by scripts/bench),
#   - had a benchmark stopped ("stopped: <benchmark>  <why>", its SkipWithError),
#   - printed a check that is not "equal" ("check: <what>  DIFFERS ..." or "EMPTY ..."),
#   - printed one of its goals as FAILED;
# and a goal is FAILED when a run of its binary did not print it. A binary's goals are those any of
# its runs printed; with -v goals=<file> (the binary and the goal's name a line, as bench/goals.txt
# holds them), they are the goals listed for a binary that ran, or that -v only=<regex> picked, and
# a goal line not listed is FAILED too. Each run must print each of its binary's goals. A row for
# each of these causes says what happened. The table ends with the count of checks and of those
# that differ, and of goals met; it exits 1 unless every goal is met.
function trim(s) { gsub(/^ +| +$/, "", s); return s }
# "<what>  <rest>": split at the first run of two spaces, else before the last word.
function split_head(s, parts,   i) {
  s = trim(s)
  i = index(s, "  ")
  if (i == 0) { i = match(s, / [^ ]+$/); if (i == 0) i = length(s) + 1 }
  parts[1] = trim(substr(s, 1, i - 1)); parts[2] = trim(substr(s, i))
}
# A goal's name with each count in it as "#", so that a smaller day's goal matches its listed name.
function shape(s,   w, n, i, r) {
  n = split(trim(s), w, / +/); r = ""
  for (i = 1; i <= n; i++) r = r (i > 1 ? " " : "") (w[i] ~ /^[0-9][0-9,]*$/ ? "#" : w[i])
  return r
}
# The middle of the values in a space-separated list (the upper middle of an even count, as the
# benchmarks' own median takes it), their lowest and highest.
function stats(list,   v, n, i, j, t) {
  n = split(list, v, " ")
  for (i = 2; i <= n; i++) { t = v[i] + 0; for (j = i - 1; j >= 1 && v[j] + 0 > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
  s_med = v[int(n / 2) + 1] + 0; s_min = v[1] + 0; s_max = v[n] + 0
}
function num(s) { return s + 0 }
function add(arr, k, x) { arr[k] = (k in arr) ? arr[k] " " x : x }
# One row: the first benchmark that reports it keeps its place in the table.
function key(bin, what) { k = bin SUBSEP what; if (!(k in seen)) { seen[k] = 1; order[++n] = k; wh[k] = what } return k }
# A row that says why the goals of `bin` failed, counted once a run.
function cause(bin, what,   k) { k = key(bin, what); failed[k]++; cause_row[k] = 1; broken[bin] = 1 }
BEGIN {
  if (goals != "") {
    while ((getline line < goals) > 0) {
      if (line ~ /^ *(#|$)/) continue
      bin = line; sub(/ .*/, "", bin); what = line; sub(/^[^ ]+ +/, "", what); what = trim(what)
      list_goal(bin, what)
    }
    close(goals)
  }
}
# A goal of `bin`: listed, or (without a list) printed by one of its runs.
function list_goal(bin, what) {
  if (!(bin in nlisted)) lbins[++nlbins] = bin
  listed[bin, shape(what)] = what; nlisted[bin]++; listed_of[bin, nlisted[bin]] = shape(what)
}
# The goals the run printed, each counted once a run.
function end_run(bin,   k) {
  for (k in printed_run) runs_printing[k]++
  delete printed_run
}
/^bench: / { if (inrun) end_run(b); b = $2; inrun = 1; if (!(b in nrun)) bins[++nbins] = b; nrun[b]++; if (!(b in before)) before[b] = $3; next }
/^bench end: / { after[b] = $3; end_run(b); inrun = 0; next }
/^failed: / { s = $0; sub(/^failed: [^ ]* */, "", s); cause(b, "(run failed" (s == "" ? "" : ", " s) ")"); next }
/^stopped: / { split_head(substr($0, 10), p); cause(b, "(stopped: " p[1] (p[2] == "" ? "" : ": " p[2]) ")"); next }
# A run whose result differs from its floor's, or that has nothing to compare, fails its binary's
# goals, whatever its speed.
/^check: / {
  split_head(substr($0, 8), p); nchecks++
  if (p[2] !~ /^equal *$/) { ndiff++; cause(b, (p[2] ~ /^EMPTY/ ? "(result empty: " : "(result differs: ") p[1] ")") }
  next
}
/^goal: / {
  s = substr($0, 7)
  if (!match(s, /\(goal .*\) +(met|MISSED|FAILED) *$/)) next
  tail = substr(s, RSTART); head = substr(s, 1, RSTART - 1)
  ok = (tail ~ /met *$/)
  if (tail ~ /FAILED *$/) broken[b] = 1
  sub(/\) +(met|MISSED|FAILED) *$/, "", tail); g = substr(tail, 7)
  split_head(head, p); k = key(b, p[1]); goal[k] = g
  printed_run[b, shape(p[1])] = 1; printed_as[b, shape(p[1])] = k
  if (!((b, shape(p[1])) in listed)) { if (goals != "") notlisted[k] = 1; else list_goal(b, p[1]) }
  # The measure's number and unit ("1.23x", "150 MB", "0.123 s, 0 DDL"); a failed goal has none.
  m = p[2]
  if (m ~ /^[-+0-9.]/ && m != "-") { unit[k] = m; sub(/^[-+0-9.]+/, "", unit[k]); add(meas, k, num(m)) }
  nmet[k] += ok; nruns[k]++
  next
}
/^times: / { split_head(substr($0, 8), p); split(p[2], t, / +/); k = b SUBSEP p[1]; add(trun, k, t[1]); add(tflo, k, t[3]); next }
/^peak RSS: / { split_head(substr($0, 11), p); split(p[2], t, / +/); k = b SUBSEP p[1]
                if (!(k in pk) || t[1] + 0 > pk[k]) pk[k] = t[1] + 0
                if (!(b in maxpeak) || t[1] + 0 > maxpeak[b]) maxpeak[b] = t[1] + 0; next }
function fmt(x) { return sprintf("%.2f", x) }
function row(what, runs, mv, fl, r, rng, g, verdict, pkv, load) {
  printf "%-56s %4s %9s %9s %8s %13s  %-34s %-6s %8s  %s\n", what, runs, mv, fl, r, rng, g, verdict, pkv, load
}
# The goals of `bin` that some run of it did not print, as rows.
function unprinted_rows(bin,   i, s, c, missing) {
  for (i = 1; i <= nlisted[bin]; i++) {
    s = listed_of[bin, i]
    missing = nrun[bin] - runs_printing[bin, s]
    if (nrun[bin] > 0 && missing == 0) continue
    c = key(bin, listed[bin, s] ": not printed " (nrun[bin] == 0 ? "(the binary did not run)" : "in " missing " of " nrun[bin] " runs"))
    failed[c] = nrun[bin] == 0 ? "-" : missing; missing_row[c] = 1
    # A goal some runs printed is counted once, on its own row.
    if ((bin, s) in printed_as) { goal_missing[printed_as[bin, s]] = 1; counted_elsewhere[c] = 1 }
  }
}
END {
  if (inrun) end_run(b)
  for (i = 1; i <= nbins; i++) unprinted_rows(bins[i])
  # A binary picked (by -v only) but never run prints none of its goals.
  for (i = 1; i <= nlbins; i++) if (!(lbins[i] in nrun) && only != "" && lbins[i] ~ only) unprinted_rows(lbins[i])
  row("what", "runs", "measure", "floor", "median", "low-high", "goal", "", "peak RSS", "load before -> after")
  for (i = 1; i <= n; i++) {
    k = order[i]; split(k, kb, SUBSEP); bb = kb[1]
    load = (bb in before) ? before[bb] " -> " after[bb] : "-"
    if (k in cause_row) { row(bb " " wh[k], failed[k], "-", "-", "-", "-", "-", "FAILED", "-", load); ncauses++; continue }
    if (k in missing_row) { row(wh[k], failed[k], "-", "-", "-", "-", "-", "FAILED", "-", load); if (!(k in counted_elsewhere)) nfailed++; continue }
    r = "-"; mv = "-"; rng = "-"; met = 0
    if (k in meas) {
      stats(meas[k]); med = s_med; lo = s_min; hi = s_max
      # Judged by the median: the goal's own bound applied to the median of the runs' measures, and
      # at least half the runs reporting it met (a goal with a second condition, such as "no DDL").
      lim = goal[k]; op = substr(lim, 1, 2); sub(/^(<=|>=) */, "", lim); lim = lim + 0
      met = (op == ">=") ? (med >= lim) : (med <= lim)
      if (2 * nmet[k] < nruns[k]) met = 0
      u = unit[k]; sub(/,.*/, "", u); u = trim(u)
      if (u == "x") { r = fmt(med) "x"; rng = fmt(lo) "-" fmt(hi) "x" } else { mv = med " " u; rng = lo "-" hi " " u }
    }
    fl = "-"
    if (k in trun) { stats(trun[k]); if (mv == "-") mv = fmt(s_med) " s"; stats(tflo[k]); fl = fmt(s_med) " s" }
    pkv = (k in pk) ? pk[k] " MB" : ((bb in maxpeak) ? maxpeak[bb] " MB" : "-")
    verdict = (bb in broken || k in goal_missing || k in notlisted || !(k in meas)) ? "FAILED" : (met ? "met" : "MISSED")
    if (verdict == "met") nmetgoals++; else if (verdict == "MISSED") nmissed++; else nfailed++
    row(wh[k] (k in notlisted ? " (not in the list of goals)" : ""), nruns[k], mv, fl, r, rng, goal[k], verdict, pkv, load)
  }
  if (n == 0) { print "(no benchmark reported a goal)"; ncauses++ }
  printf "\n%d result checks, %d differing\n", nchecks, ndiff
  printf "%d goals met, %d missed, %d failed\n", nmetgoals, nmissed, nfailed
  exit (nmissed + nfailed + ncauses > 0) ? 1 : 0
}
