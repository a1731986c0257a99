; Minimise: a growth curve fitted by least squares. Height is taken to grow
; with the logarithm of age, HEIGHT = V1 + V2 * LN AGE; the search starts
; from V1 = 70 and V2 = 10 and leaves the best values in V1 and V2, and the
; fitted heights in a new column FIT.
Data examples/growth.dat
New NEXT FIT 6 1
Derive V1 70
Derive V2 10
Minimise V1 + V2 * LN AGE
HEIGHT FIT
V1 V2
List if ROW<=5
; Minimising a function as it stands: the lowest point of a parabola. On an
; empty worksheet the function is taken once (over a worksheet, its sum over
; the selected rows is minimised).
Delete ALL
Derive V3 0
Minimise (V3 - 3) POW 2 + 1
NONE
V3
