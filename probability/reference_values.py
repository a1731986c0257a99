#!/usr/bin/env python3
"""Prints the reference values of probability_test.cpp.

They are computed independently of our code, at 30 significant digits, with
the mpmath library (Debian package python3-mpmath): exact special functions,
not the approximations that probability.cpp uses. Run it to check or extend
the tables: python3 probability/reference_values.py
"""
from mpmath import mp, loggamma, gammainc, betainc, ncdf, findroot, mpf

mp.dps = 30


def g(x):
    return mp.nstr(x, 17)


print("// log_gamma: {x, ln Gamma(x)}")
for x in ["0.5", "1", "1.5", "2", "3.7", "11", "50", "171.3", "1000"]:
    print("    {%s, %s}," % (x, g(loggamma(mpf(x)))))

print("// gamma_q: {a, x, Q(a, x)}")
for a, x in [("0.5", "0.1"), ("0.5", "1.92"), ("1", "0.5"), ("1", "3"), ("2.5", "1"),
             ("2.5", "7"), ("5", "4.5"), ("5", "12"), ("10", "9"), ("25", "40"), ("50", "30")]:
    print("    {%s, %s, %s}," % (a, x, g(gammainc(mpf(a), mpf(x), mp.inf, regularized=True))))

print("// beta_ratio: {a, b, x, I_x(a, b)}")
for a, b, x in [("0.5", "0.5", "0.3"), ("5", "0.5", "0.4"), ("2", "3", "0.2"), ("2", "3", "0.9"),
                ("10", "4", "0.7"), ("0.5", "7", "0.05"), ("30", "30", "0.5"), ("1", "1", "0.37")]:
    print("    {%s, %s, %s, %s}," % (a, b, x, g(betainc(mpf(a), mpf(b), 0, mpf(x), regularized=True))))

print("// chi2_upper: {chi2, df, p}")
for c, df in [("3.841", "1"), ("5.991", "2"), ("11.07", "5"), ("0.5", "3"), ("30", "20"), ("150", "120")]:
    print("    {%s, %s, %s}," % (c, df, g(gammainc(mpf(df) / 2, mpf(c) / 2, mp.inf, regularized=True))))


def t2(t, df):
    df = mpf(df)
    return betainc(df / 2, mpf("0.5"), 0, df / (df + mpf(t) ** 2), regularized=True)


print("// t_two_tailed: {t, df, p}")
for t, df in [("2.228", "10"), ("12.706", "1"), ("1", "1"), ("0.5", "4"), ("3.5", "30"), ("-2.0", "7"),
              ("1.96", "1000")]:
    print("    {%s, %s, %s}," % (t, df, g(t2(t, df))))

print("// f_upper: {F, df1, df2, p}")
for f, d1, d2 in [("3.89", "2", "12"), ("1", "3", "3"), ("2.5", "4", "20"), ("0.3", "5", "2"),
                  ("10", "1", "30")]:
    d1, d2 = mpf(d1), mpf(d2)
    p = betainc(d2 / 2, d1 / 2, 0, d2 / (d2 + d1 * mpf(f)), regularized=True)
    print("    {%s, %s, %s, %s}," % (f, d1, d2, g(p)))

print("// normal_cdf: {z, Phi(z)}")
for z in ["0", "0.5", "1", "1.96", "-1.96", "2.5", "-3", "4", "-0.1"]:
    print("    {%s, %s}," % (z, g(ncdf(mpf(z)))))

print("// normal_quantile: {p, z with 1 - Phi(z) = p}")
for p in ["0.025", "0.05", "0.1", "0.3", "0.005", "0.0001"]:
    z = findroot(lambda z: 1 - ncdf(z) - mpf(p), 1)
    print("    {%sf, %s}," % (p, g(z)))

print("// t_quantile: {p, df, t}")
for p, df in [("0.05", "10"), ("0.01", "20"), ("0.05", "5"), ("0.2", "3"), ("0.05", "100")]:
    t = findroot(lambda t: t2(t, df) - mpf(p), 2)
    print("    {%sf, %sf, %s}," % (p, mp.nstr(mpf(df), 6), g(t)))
