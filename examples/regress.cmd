; Regress: straight lines fitted by least squares.
Data examples/growth.dat
Limits 95
; Height on age, the predicted heights into a new column PRED.
New NEXT PRED 6 1
Regress AGE HEIGHT PRED
List if ROW<=5
; Weight on height, and its scatter graph file.
Regress G HEIGHT WEIGHT
; The trial: pressure after treatment on pressure before, treated patients.
Data examples/trial.dat
Narrow GROUP=1
Regress BEFORE AFTER
