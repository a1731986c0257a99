; Minimise finds the values of chosen variables that minimise an expression
; summed over the rows, or that fit an expression to a column by least
; squares.
; Plan: on an empty worksheet the Rosenbrock function from (-1.2, 1) reaches
; (1, 1), reported without "Sigma: ", its two results in VV1 and VV2; V1
; alone has no minimum (the bracketing underflow error), and a failure after
; the search started prints and records nothing. On a published data set
; (misra1a.dat: NIST Statistical Reference Datasets, nonlinear regression,
; Misra1a, y = b1 * (1 - exp(-b2 * x)), typed in from the data set's page;
; certified b1 = 2.3894212918E+02, b2 = 5.5015643181E-04, residual sum of
; squares 1.2455138894E-01): the straight line fitted by Minimise is
; Regress's line, with the residual sum of squares, and its two results
; follow Regress's eight (VV9, VV10); the exponential model from the data
; set's first starting point (500, 1E-04), with b2 searched in units of
; 1E-04, reaches the certified values and fills a column with the fitted
; values; with b2 itself the first step along it overflows and the search
; stops with the maths error. NONE with a predicted-values column stores the
; function's values; wrong answers to the prompts are refused.
Derive V1 -1.2
Derive V2 1
Minimise (1-V1)POW 2 + 100*(V2-V1 POW 2)POW 2
N
V1 V2
List VV
Minimise V1
None
V1
Data misra1a.dat
Regress X Y
Minimise V1 + V2*X
Y
V1 V2
List VV
New C3
Label C3 FIT
Format C3 7 3
Derive V1 500
Derive V2 1
Minimise V1*(1-EXP(-V2*X/10000))
Y FIT
V1 V2
List
Derive V1 500
Derive V2 0.0001
Minimise V1*(1-EXP(-V2*X))
y
V1 V2
Minimise (X/100-V3)POW 2
NONE C3
V3
List
Minimise
V1+V2*X
V1
Minimise V1+V2*X
C9
Minimise V1+V2*X
Y
V1 C1 XX
