; A realistic data set: 40 patients of a blood-pressure trial (trial.dat:
; GROUP 1 treated or 2 control, SEX, AGE, WEIGHT, BEFORE and AFTER in mmHg).
; Plan: the figures of Ttest, Regress and Chisq agree to their printed digits
; with those of a well-known statistics package (computed once with scipy;
; the unit tests in stats/ carry the same figures and say how they were
; obtained): the paired test on all patients and on the control group, the
; unpaired test between the groups with both sets of limits, three
; regressions with their limits and a scatter graph file, improvement by
; group with Fisher's test asked for and a bar-chart graph file, sex by age
; band (2 x 3), and the women alone, where Fisher's test comes by itself.
Data trial.dat
Limits 95
Ttest P BEFORE AFTER
Narrow GROUP=2
Ttest P BEFORE AFTER
Widen
Ttest AFTER
GROUP=1
GROUP=2
Regress BEFORE AFTER
Regress AGE BEFORE
Regress G WEIGHT AGE
Chisq GBARS F 2 2
GROUP=1
GROUP=2
BEFORE-AFTER>=10
BEFORE-AFTER<10
Chisq 3 2
AGE<50
AGE>=50&AGE<65
AGE>=65
SEX=1
SEX=2
Chisq 2 2
GROUP=1
GROUP=2
BEFORE-AFTER>=10&SEX=2
BEFORE-AFTER<10&SEX=2
