; Ttest compares means, paired or between two groups of rows.
; Plan: on an empty worksheet it reports no data rows; the paired example
; (1,2,3,4 and 2,4,5,6, the rows after them narrowed out) gives t = 7.000
; with 3 df and mean difference 1.750, whether asked as P, as paired with the
; columns on the following lines, or with Limits 95 (its limits, and L, among
; the recorded results); one row and equal differences give clear errors;
; the unpaired example (1,2,3 against 4,5,6) gives t = -3.674 with 4 df and
; d = -3.674, nine recorded results without limits; a column labelled P makes
; Ttest P the unpaired test on it; a row may be in both groups, and a
; narrowed row that meets a condition is not used; an empty group, a
; condition that does not compile and a word that is no column give clear
; errors.
Ttest P C1 C2
Data THIS
  A  B  X
  1  2  1
  2  4  2
  3  5  3
  4  6  4
  9  9  5
  0  0  6
END
Narrow ROW<=4
Ttest P C1 C2
List VV
Ttest paired
 a
B
Limits 95
Ttest P A B
List VV
Limits 0
Narrow ROW=1
Ttest P A B
Widen
Ttest P A A
Ttest X
X<=3
x>3
List VV
Label C3 P
Ttest P
P<4
P>=4
Narrow ROW<6
Ttest C3
P<=3
P>2
Ttest C3
P>10
P<3
Ttest C3
P >
Ttest PA A C9
Ttest VV1
