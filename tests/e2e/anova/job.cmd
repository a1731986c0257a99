; Anova: one-way analysis of variance, and Anova N: the Kruskal-Wallis test.
; Plan: A = 1,2,3 and B = 4,5,6 give MSb 13.500, MSw 1.000, F 13.500 with 1
; and 4 df and t = -3.674 (VV1 p, VV2 F, VV3.. each group's number and mean);
; three groups give the lower-triangular t table, and a row in two groups
; counts in both; the same values shifted by 1000 still give F = 13.500;
; Kruskal-Wallis without ties (no note) and with ties ("corrected for ties"),
; its pairwise p printed only below 0.5 (VV1 p, VV2 H); G after the column
; writes the graph file, one field per group, with a condition of more than
; 120 characters compiled whole and its title on a line of its own; refused
; numbers of groups (0, 1, -3, 27, a number too large to read, abc) leave the
; following lines to run as commands; a group no row is in, groups of one
; row each, no variation within groups and Kruskal-Wallis on equal values
; are errors with nothing printed.
Output out.txt
Data THIS
X    GRP  SHIFT   T
1    1    1000.1  1
2    1    1000.2  2
3    1    1000.3  2
4    2    1000.4  2
5    2    1000.5  3
6    2    1000.6  4
END
Anova X
2
GRP = 1
GRP = 2
List VV
Anova C1
3
GRP = 1
GRP = 2
GRP >= 1
Anova SHIFT
2
GRP = 1
GRP = 2
Anova N X
2
GRP = 1
GRP = 2
List VV
Anova n T
3
GRP = 1
GRP = 2
ROW >= 3
Anova X GAOV.GR
3
GRP = 1
GRP = 2                                                                                                                                    & X > 4
X > 2
Anova X
0
Arithmetic 1
Anova X
1
Arithmetic 2
Anova N X
-3
Arithmetic 3
Anova X
27
Arithmetic 4
Anova X
99999999999999999999
Arithmetic 5
Anova X
abc
Arithmetic 6
Anova X
2
GRP = 1
GRP = 3
Anova X
2
ROW = 1
ROW = 6
Anova T
2
ROW >= 2 & ROW <= 4
ROW = 1
Anova N T
2
ROW = 2
ROW = 3
Output close
