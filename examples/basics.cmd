; Basics: the trial's patients described. Run from the folder that holds
; examples/ as "quorbian examples/basics.cmd /I".
Data examples/trial.dat
Echo The ages of all patients, then of the women, with 95% limits
Basics AGE
Limits 95
Basics AGE if SEX=2
Limits 0
; The fall in pressure of the treated patients: each value with its rank.
New NEXT FALL 6 0
Derive FALL BEFORE-AFTER
Basics RANKS FALL if GROUP=1
; Their distribution as a graph file (AGES.ME): at the keyboard QUORPLOT
; would show it.
Basics GAGES.ME AGE
List VV
