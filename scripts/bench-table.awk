# The table of scripts/bench: reads what the benchmark runs printed, one block per run
# ("bench: <binary> <load>" ... "bench end: <load>"), and prints one row per goal with the median of
# its runs' measures, their lowest and highest, the median of the run's and the floor's times, the
# highest peak RSS and the load before the first run and after the last. A goal is met when its
# median meets the goal's bound ("<= 1.3x", ">= 0.80x", "<= 200 MB") and at least half its runs
# report it met (a goal with a second condition, such as "no DDL"): one good run is not enough.
# A "check:" line that is not "equal" (a run whose rows, files or report differ from its floor's) is a
# failed run, however fast; the table ends with the count of checks and of those that differ.
function trim(s) { gsub(/^ +| +$/, "", s); return s }
# "<what>  <rest>": split at the first run of two spaces, else before the last word.
function split_head(s, parts,   i) {
  s = trim(s)
  i = index(s, "  ")
  if (i == 0) { i = match(s, / [^ ]+$/); if (i == 0) i = length(s) + 1 }
  parts[1] = trim(substr(s, 1, i - 1)); parts[2] = trim(substr(s, i))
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
# One goal: the first benchmark that reports it keeps its place in the table.
function key(what) { k = b SUBSEP what; if (!(k in seen)) { seen[k] = 1; order[++n] = k; wh[k] = what } return k }
/^bench: / { b = $2; if (!(b in before)) before[b] = $3; next }
/^bench end: / { after[b] = $3; next }
/^failed: / { k = key("(run failed)"); failed[k]++; goal[k] = "-"; next }
# A run whose result differs from its floor's is a failed run, whatever its speed.
/^check: / { s = substr($0, 8); split_head(s, p); nchecks++; if (p[2] !~ /^equal/) { ndiff++; k = key("(result differs: " p[1] ")"); failed[k]++; goal[k] = "-" } next }
/^goal: / {
  s = substr($0, 7)
  if (!match(s, /\(goal .*\) +(met|MISSED) *$/)) next
  tail = substr(s, RSTART); head = substr(s, 1, RSTART - 1)
  ok = (tail !~ /MISSED *$/)
  sub(/\) +(met|MISSED) *$/, "", tail); g = substr(tail, 7)
  split_head(head, p); k = key(p[1]); goal[k] = g
  # The measure's number and unit ("1.23x", "150 MB", "0.123 s, 0 DDL").
  m = p[2]; unit[k] = m; sub(/^[-+0-9.]+/, "", unit[k])
  add(meas, k, num(m)); nmet[k] += ok; nruns[k]++
  next
}
/^times: / { split_head(substr($0, 8), p); split(p[2], t, / +/); k = b SUBSEP p[1]; add(trun, k, t[1]); add(tflo, k, t[3]); next }
/^peak RSS: / { split_head(substr($0, 11), p); split(p[2], t, / +/); k = b SUBSEP p[1]
                if (!(k in pk) || t[1] + 0 > pk[k]) pk[k] = t[1] + 0
                if (!(b in maxpeak) || t[1] + 0 > maxpeak[b]) maxpeak[b] = t[1] + 0; next }
function fmt(x) { return sprintf("%.2f", x) }
END {
  printf "%-56s %4s %9s %9s %8s %13s  %-34s %-6s %8s  %s\n", "what", "runs", "measure", "floor", "median", "low-high", "goal", "", "peak RSS", "load before -> after"
  for (i = 1; i <= n; i++) {
    k = order[i]; split(k, kb, SUBSEP); bb = kb[1]
    if (k in failed) {
      printf "%-56s %4s %9s %9s %8s %13s  %-34s %-6s %8s  %s\n", (wh[k] == "(run failed)") ? bb : bb " " wh[k], failed[k], "-", "-", "-", "-", "-", "FAILED", "-", before[bb] " -> " after[bb]
      continue
    }
    stats(meas[k]); med = s_med; lo = s_min; hi = s_max
    # Judged by the median: the goal's own bound applied to the median of the runs' measures, and
    # at least half the runs reporting it met (a goal with a second condition, such as "no DDL").
    lim = goal[k]; op = substr(lim, 1, 2); sub(/^(<=|>=) */, "", lim); lim = lim + 0
    met = (op == ">=") ? (med >= lim) : (med <= lim)
    if (2 * nmet[k] < nruns[k]) met = 0
    u = unit[k]; sub(/,.*/, "", u); u = trim(u)
    isratio = (u == "x")
    r = "-"; mv = "-"; rng = "-"
    if (isratio) { r = fmt(med) "x"; rng = fmt(lo) "-" fmt(hi) "x" } else { mv = med " " u; rng = lo "-" hi " " u }
    fl = "-"
    if (k in trun) { stats(trun[k]); if (mv == "-") mv = fmt(s_med) " s"; stats(tflo[k]); fl = fmt(s_med) " s" }
    pkv = (k in pk) ? pk[k] " MB" : ((bb in maxpeak) ? maxpeak[bb] " MB" : "-")
    printf "%-56s %4s %9s %9s %8s %13s  %-34s %-6s %8s  %s\n", wh[k], nruns[k], mv, fl, r, rng, goal[k], met ? "met" : "MISSED", pkv, before[bb] " -> " after[bb]
  }
  if (n == 0) print "(no benchmark reported a goal)"
  printf "\n%d result checks, %d differing\n", nchecks, ndiff
}
