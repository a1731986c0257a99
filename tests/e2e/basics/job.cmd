; Basics on a loaded data file.
; Plan: the values 2, 4, 4, 5 without and with 95% confidence limits, XMEAN
; left for Derive, VV1 to VV13 in their order (List VV); RANKS with an IF
; clause (the heading ends in the condition); a column labelled GROWTH is a
; column, not the graph option; no rows meeting the condition, one row;
; all values equal (skewness and kurtosis not defined); the refusals.
Output out.txt
Data sample.dat
Basics SIZE
Derive V1 XMEAN
List Variables
Limits 95
Basics C1
List VV
Limits 0
Basics RANKS SCORE IF SIZE > 2
Basics GROWTH
Basics R GROWTH if score < 40
Basics SIZE IF SIZE > 100
Basics size IF size < 3
Basics FLAT
Basics
Basics C9
Basics SIZE IF SIZE >
Output close
