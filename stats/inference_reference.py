#!/usr/bin/python3
# The reference figures of the t tests, regressions and chi-squared and
# Fisher tests in ttest_test.cpp, regress_test.cpp and chisq_test.cpp, and of
# the end-to-end case tests/e2e/inference-reference, computed independently
# with scipy (Debian python3-scipy; only needed to regenerate the figures, not
# to run the tests). Run from the repository's top folder.
import numpy as np
from scipy import stats

d = np.loadtxt("tests/e2e/inference-reference/trial.dat", skiprows=1)
group, sex, age, weight, before, after = d.T
n = len(d)

def paired(x, y, label):
    r = stats.ttest_rel(y, x)
    diff = y - x
    se = diff.std(ddof=1) / np.sqrt(len(diff))
    tc = stats.t.ppf(0.975, len(diff) - 1)
    md = diff.mean()
    print(f"paired {label}: t={r.statistic:.6f} p={r.pvalue:.8g} md={md:.6f} "
          f"95% {md - tc * se:.6f} {md + tc * se:.6f}")

paired(before, after, "all")
paired(before[group == 2], after[group == 2], "control")
paired(before[group == 1], after[group == 1], "treated")

a1, a2 = after[group == 1], after[group == 2]
r = stats.ttest_ind(a1, a2, equal_var=True)
df = len(a1) + len(a2) - 2
sp2 = ((len(a1) - 1) * a1.var(ddof=1) + (len(a2) - 1) * a2.var(ddof=1)) / df
se = np.sqrt(sp2 * (1 / len(a1) + 1 / len(a2)))
md = a1.mean() - a2.mean()
tc = stats.t.ppf(0.975, df)
print(f"unpaired AFTER by GROUP: means {a1.mean():.6f} {a2.mean():.6f} t={r.statistic:.6f} "
      f"p={r.pvalue:.8g} md={md:.6f} 95% {md - tc * se:.6f} {md + tc * se:.6f}")
se2 = np.sqrt(a1.var(ddof=1) / len(a1) + a2.var(ddof=1) / len(a2))
z = md / se2
print(f"  normal deviate d={z:.6f} p={2 * stats.norm.sf(abs(z)):.8g} "
      f"95% {md - 1.959964 * se2:.6f} {md + 1.959964 * se2:.6f}")

for xn, x, yn, y in [("BEFORE", before, "AFTER", after), ("AGE", age, "BEFORE", before),
                     ("WEIGHT", weight, "AGE", age)]:
    lr = stats.linregress(x, y)
    z, s = np.arctanh(lr.rvalue), 1 / np.sqrt(n - 3)
    tc = stats.t.ppf(0.975, n - 2)
    t = lr.rvalue * np.sqrt((n - 2) / (1 - lr.rvalue ** 2))
    print(f"regress {yn} on {xn}: a={lr.intercept:.6f} b={lr.slope:.6f} r={lr.rvalue:.6f} "
          f"r 95% {np.tanh(z - 1.959964 * s):.6f} {np.tanh(z + 1.959964 * s):.6f} t={t:.6f} "
          f"p={lr.pvalue:.8g} SE={lr.stderr:.6f} "
          f"b 95% {lr.slope - tc * lr.stderr:.6f} {lr.slope + tc * lr.stderr:.6f}")

def fisher_rule(t):
    """Fisher's probability as the command reads it: along the first smallest
    cell, the lower tail, or the upper one when the lower passes one half."""
    cells = [t[0][0], t[0][1], t[1][0], t[1][1]]
    k = min(range(4), key=lambda i: (cells[i], i))
    a, b, c = cells[k], cells[k ^ 2], cells[k ^ 1]
    h = stats.hypergeom(sum(cells), a + b, a + c)
    low = h.cdf(a)
    return low if low <= 0.5 + 1e-9 else h.sf(a - 1)

def table(t, label):
    t = np.array(t)
    plain = stats.chi2_contingency(t, correction=False)
    # The command corrects every table, each O - E moved 0.5 towards 0 (and
    # past it when |O - E| < 0.5); scipy corrects 2 x 2 tables only.
    e = plain[3]
    dev = t - e
    dev = np.where(dev >= 0, dev - 0.5, dev + 0.5)
    yates = (dev ** 2 / e).sum()
    line = (f"{label} {t.tolist()}: chi2={plain[0]:.6f} df={plain[2]} p={plain[1]:.8g} "
            f"corrected={yates:.6f} p={stats.chi2.sf(yates, plain[2]):.8g}")
    if t.shape == (2, 2):
        line += f" fisher={fisher_rule(t.tolist()):.10g}"
    print(line)

improved = (before - after) >= 10
def counts(rows, cols):
    return [[int(np.sum(r & c)) for c in cols] for r in rows]

table(counts([improved, ~improved], [group == 1, group == 2]), "improved by group")
table(counts([sex == 1, sex == 2], [age < 50, (age >= 50) & (age < 65), age >= 65]), "sex by age band")
table(counts([improved & (sex == 2), ~improved & (sex == 2)], [group == 1, group == 2]), "women")
for t in ([[10, 20], [30, 40]], [[3, 1], [1, 3]], [[3, 2], [1, 4]], [[1, 2, 3], [2, 2, 1]],
          [[12, 5], [3, 10]]):
    table(t, "example")
for t in ([[8, 1], [3, 7]], [[5, 900], [20, 700]], [[0, 123456], [7, 654321]], [[40, 60], [45, 25]],
          [[500, 2000], [600, 1500]], [[5, 6], [7, 30]], [[3, 1], [2, 2]]):
    print(f"fisher {t}: {fisher_rule(t):.10g}")
