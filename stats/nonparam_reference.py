#!/usr/bin/python3
# The reference figures of kendall_test.cpp, wilcoxon_test.cpp and
# kolmogorov_test.cpp, computed independently with scipy (Debian
# python3-scipy; only needed to regenerate the figures, not to run the
# tests). Run from the repository's top folder.
#
# Kendall: S from tau-b (stats.kendalltau), the tie-corrected variance of S
# as (S / z)^2 with z from its asymptotic p value, P and Q from S and the
# untied pairs; the command's deviate has a continuity correction of 1.
# Wilcoxon: stats.mannwhitneyu (asymptotic, no continuity correction) and
# stats.wilcoxon (zeros dropped, continuity correction, normal
# approximation), rank sums by stats.rankdata. Kolmogorov: D by
# stats.ks_2samp, p by the limiting distribution stats.kstwobign.
import numpy as np
from scipy import stats
d = np.loadtxt("tests/e2e/inference-reference/trial.dat", skiprows=1)
group, sex, age, weight, before, after = d.T
def ties(a):
    _, c = np.unique(a, return_counts=True); return c[c > 1]
def kendall(x, y, label):
    n = len(x)
    r = stats.kendalltau(x, y, method="asymptotic")
    n0 = n*(n-1)/2; n1 = sum(t*(t-1)/2 for t in ties(x)); n2 = sum(t*(t-1)/2 for t in ties(y))
    S = r.statistic*np.sqrt((n0-n1)*(n0-n2))
    z = stats.norm.isf(r.pvalue/2)
    V = (S/z)**2
    zc = (abs(S)-1)/np.sqrt(V)
    _, both = np.unique(np.stack([x, y]), axis=1, return_counts=True)
    untied = n0 - n1 - n2 + sum(t*(t-1)/2 for t in both if t > 1)
    print(f"  P={(untied + S)/2:.1f} Q={(untied - S)/2:.1f}")
    print(f"kendall {label}: n={n} S={S:.6f} tau_a={S/n0:.9g} V={V:.6f} z_corrected={zc:.6f} p_one={stats.norm.sf(zc):.8g}")
kendall(before, after, "BEFORE AFTER")
kendall(age, weight, "AGE WEIGHT")
for n in (622, 754):
    r = np.arange(n)
    kendall(r % 2, (r < n // 2).astype(float), f"yes/no {n}")

def two_groups(a, b, label):
    r = stats.mannwhitneyu(a, b, use_continuity=False, method="asymptotic")
    n0, n1 = len(a), len(b)
    t0 = r.statistic + n0*(n0+1)/2
    ranks = stats.rankdata(np.concatenate([a, b]))
    e0 = n0*(n0+n1+1)/2
    z = np.sign(t0-e0)*stats.norm.isf(r.pvalue/2)
    print(f"wilcoxon {label}: n={n0},{n1} T0={t0:.4f} (rankdata {ranks[:n0].sum():.4f}) T1={ranks[n0:].sum():.4f} "
          f"E0={e0:.4f} E1={n1*(n0+n1+1)/2:.4f} V={((t0-e0)/z)**2:.6f} z={z:.6f} p_one={r.pvalue/2:.8g}")

def signed(dif, label):
    r = stats.wilcoxon(dif, zero_method="wilcox", correction=True, method="approx")
    nz = dif[dif != 0]; n = len(nz)
    ranks = stats.rankdata(abs(nz))
    tp = ranks[nz > 0].sum(); tm = ranks[nz < 0].sum()
    z = abs(r.zstatistic)
    se = (abs(tp - n*(n+1)/4) - 0.5)/z
    print(f"signed {label}: n'={n} T+={tp:.4f} T-={tm:.4f} V={se*se:.6f} z={z:.6f} p_one={r.pvalue/2:.8g}")

def ks(a, b, label):
    r = stats.ks_2samp(a, b)
    lam = np.sqrt(len(a)*len(b)/(len(a)+len(b)))*r.statistic
    print(f"ks {label}: D={r.statistic:.6f} at {getattr(r, 'statistic_location', None)} p={stats.kstwobign.sf(lam):.8g}")

two_groups(after[group == 1], after[group == 2], "AFTER by GROUP")
signed(after - before, "AFTER-BEFORE")
signed((after - before)[group == 2], "AFTER-BEFORE control")
ks(after[group == 1], after[group == 2], "AFTER by GROUP")
ks(weight[sex == 1], weight[sex == 2], "WEIGHT by SEX")

# The small cases of the tests.
print(f"kendall S = 0 on 4 rows: p_one={stats.norm.cdf(-1 / np.sqrt(4 * 3 * 13 / 18)):.8g}")
print(f"ks 1..3 against 4..6: p={stats.kstwobign.sf(np.sqrt(9 / 6)):.8g}")
n0, n1 = 1000, 1001
print(f"ks 1..1000 against 1..1000, 1000: D={999 / n0 - 999 / n1:.6f} "
      f"p={stats.kstwobign.sf((999 / n0 - 999 / n1) * np.sqrt(n0 * n1 / (n0 + n1))):.8g}")
# kolmogorov_q in probability/probability_test.cpp.
for lam in [0.02, 0.2, 0.5, 0.8, 1.0, 1.3581, 2.0, 3.0, 50]:
    print(f"Q({lam}) = {stats.kstwobign.sf(lam)!r}")
