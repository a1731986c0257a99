; Chisq: tables of counts, typed in or counted from the worksheet.
; Improvement by 10 mmHg or more, by group, with Fisher's exact test.
Data examples/trial.dat
Chisq F 2 2
GROUP=1
GROUP=2
BEFORE-AFTER>=10
BEFORE-AFTER<10
; Sex by age band (2 columns, 3 rows), written as a bar-chart graph file.
Chisq GBANDS.ME 2 3
SEX=1
SEX=2
AGE<50
AGE>=50&AGE<65
AGE>=65
; A published 2 x 2 table typed in: a small one gets Fisher's test by itself.
Chisq N 2 2
7 2
3 8
