; An empty field of a data file is a missing value, and a statistics command
; that would use one stops with one error naming the column and the row,
; before anything is printed or recorded; a gap it does not read does not
; stop it.
; Plan: gaps.csv has Y missing in row 2 and G in row 7. Basics, Regress,
; Ttest P, Kendall's, Multiple and Minimise on Y refuse with "C3 (Y) row 2
; is missing" and VV1 keeps its value; Basics Y with an IF clause leaving
; row 2 out, Regress on X and W (no gaps), the unpaired Ttest and Anova of X
; by G (row 7 is in no group) work; with row 2 narrowed out Regress X Y
; works.
Data gaps.csv
Derive VV1 42
Basics Y
Regress X Y
Ttest P X Y
Kendall's X Y
Multiple Y
1
X
Minimise V1 + V2 * X
Y
V1 V2
List VV
Basics Y IF ROW != 2
Regress X W
Ttest X
G = 1
G = 2
Anova X
2
G = 1
G = 2
Narrow ROW != 2
Regress X Y
