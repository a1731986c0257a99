; Regress fits the least-squares line of one column on another.
; Plan: on an empty worksheet it reports no data rows; without confidence
; limits it prints four lines and VV4 and VV5 are 0 (VV6 is p); with Limits 95
; the limits for r and for the gradient follow and ten results are recorded;
; a third column on a narrowed sheet gets predicted values in the selected
; rows only and is widened to fit them; Regress G writes GRAPH.ME, GMYFILE
; writes MYFILE, G1 writes GRAPH.ME; a column labelled GROUP as the first word
; is a column; the columns are asked for when missing; a perfect fit prints
; an infinite t; too few rows, a constant column and words that are no
; columns give clear errors.
Regress C1 C2
Data THIS
X      Y      FIT GROUP  K
     1   2000   0      1 5
     2   4000   0      2 5
     3   5000   0      1 5
     4   4000   0      2 5
     5   5000   0      1 5
     9      1   7      2 5
END
Narrow ROW<=5
Regress C1 C2
List VV
Limits 95
Regress X Y
List VV
Limits 0
Regress C1 C2 FIT
List
Widen
List
Narrow ROW<=5
Regress G C1 C2
Regress GMYFILE C1 C2
Regress GROUP C1
Regress G1 GROUP X
Regress
C1
C2
Regress C1 C1
Regress C1 C5
Regress C1 C9
Regress V1 C2
Narrow ROW<=2
Regress C1 C2
