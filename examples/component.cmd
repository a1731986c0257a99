; Component analysis: the children's age, height and weight move together;
; the first component carries almost all their variance. Components with a
; share of 0.1 or more are added as columns of scores.
Data examples/growth.dat
Component
3
AGE
HEIGHT
WEIGHT
0.1
Titles
List if ROW<=3
; The three columns as a graph file of lines (COMP.ME).
Component GCOMP.ME
3
AGE
HEIGHT
WEIGHT
