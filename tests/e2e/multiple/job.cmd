; Multiple regression fits one column on k others.
; Plan: the Longley data (NIST Statistical Reference Datasets, linear
; regression, "Longley": total employment on six predictors, 1947-1962) give
; the coefficients and standard errors of a double-precision fit of the
; single-precision worksheet values; R goes to VV1, the intercept to VV2, the
; coefficients from VV3. With one column the figures are Regress's. Predicted
; values go into a column (widened) and may go into the dependent column
; itself; a constant column gets b = 0, t = 0 and p = 1; two identical columns
; share the coefficient; the columns are asked for when missing; too few
; rows, a dependent column that does not vary, a count that is no number or
; out of range, and words that are no columns give clear errors.
Data longley.dat
Multiple EMPLOY
6
DEFLAT
GNP
UNEMP
ARMED
POPUL
YEAR
List VV
Data THIS
X      Y      FIT    K      X2
     1   3000      0    0.1      1
     2   5000      0    0.1      2
     3   7500      0    0.1      3
     4   9000      0    0.1      4
     5  11500      0    0.1      5
END
Regress X Y
Multiple Y FIT
1
X
List
Multiple Y
2
K
X
Multiple Y
2
X
X2
Multiple
C2 C2
1
C1
List
Narrow ROW<=3
Multiple Y
2
X
K
Widen
Multiple K
1
X
Multiple Y
none
Multiple Y
6
Multiple Y
1
C9
Multiple C7
