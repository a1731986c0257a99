; Multiple regression: the children's height on age and weight, with the
; predicted heights in a new column.
Data examples/growth.dat
New NEXT PRED 6 1
Multiple HEIGHT PRED
2
AGE
WEIGHT
List if ROW<=5
; Sex adds little once age is known.
Multiple HEIGHT
2
AGE
SEX
