; Ttest: did the pressure fall, and by more in the treated group?
Data examples/trial.dat
Limits 95
; Paired: AFTER - BEFORE, patient by patient, for everyone and by group.
Ttest paired BEFORE AFTER
Narrow GROUP=1
Ttest P BEFORE AFTER
Widen
; Between groups: the pressure after eight weeks, treated against placebo.
Ttest AFTER
GROUP=1
GROUP=2
; The children's heights, boys against girls (growth.dat).
Data examples/growth.dat
Ttest HEIGHT
SEX=1
SEX=2
