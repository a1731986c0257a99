; Wilcoxon: rank tests that need no normal distribution.
; The signed rank test of the change in pressure, treated patients only.
Data examples/trial.dat
New NEXT CHANGE 6 0
Derive CHANGE AFTER-BEFORE
Narrow GROUP=1
Wilcoxon S CHANGE
Widen
; The two-group test: the change, treated against placebo.
Wilcoxon CHANGE
GROUP=1
GROUP=2
