; Kendall's, Wilcoxon and Kolmogorov: rank correlation and rank tests.
; Plan: each on an empty worksheet reports no data rows. Kendall's: identical
; untied columns give S = P = 10, Q = 0 and tau 1.000; three equal values
; are one tie group of three (V = (5*4*15 - 3*2*11)/18 = 13.0); columns
; typed on prompt lines with blanks in them, where S = 0 gives z =
; -1/sqrt(V) = -0.245; a column that does not vary and a single row are
; clear errors. Wilcoxon:
; two groups where row 3 meets both conditions and is ranked twice, groups
; printed as T0 and T1, nine results recorded; the signed test drops the
; zero (n' = 4) and records six; an all-zero column and an empty group are
; clear errors with nothing recorded. Kolmogorov: identical groups give
; D = 0.0000 at the smallest value and p = 1.0000, groups that do not overlap
; D = 1.0000 at the largest value of the lower group; G writes the graph
; file of both cumulative distributions without starting the graph program;
; nothing is recorded in VV.
Kendall's C1 C2
Wilcoxon S C1
Kolmogorov C1
Data THIS
X  Y  Z  W  D  O
  1  1  1  3  3  0
  2  2  2  5  0  0
  3  3  2  1 -1  0
  4  4  2  2  4  0
  5  5  3  4  2  0
END
Kendall's X Y
Kendall's Z X
Kendall's
C 1
 w
Kendall's X O
Narrow ROW=1
Kendall's X Y
Widen
Wilcoxon X
X<=3
X>=3
List VV
Wilcoxon S D
List VV
Wilcoxon S O
Wilcoxon X
X>5
X>0
Kolmogorov X
X>0
X<10
Kolmogorov G X
X<=2
X>2
List VV
