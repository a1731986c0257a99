; Chisq analyses a table of counts, typed in or counted from the worksheet.
; Plan: counted mode on an empty worksheet reports no data rows; N 2 2 with
; 10 20 / 30 40 gives 0.794 and, corrected, 0.446 (four results recorded)
; and no Fisher line; F N 2 2 with 3 1 / 1 3 gives Fisher's p = 0.2429; a
; 1 x 3 table is printed without chi-squared lines; a small 2 x 3 table gets
; both chi-squared lines and never Fisher's test; the sizes are asked for
; when not given; a table with an empty row prints a message instead of the
; chi-squared figures, and Fisher's p = 1; bad sizes, a short row and a value
; that is no number give clear errors; a counted 2 x 2 table (the narrowed
; row left out) writes its graph file, its data lines ending in the row
; conditions; a condition that does not compile is asked again, and an empty
; one ends the command.
Chisq 2 2
Chisq N 2 2
10 20
30 40
List VV
Chisq F N 2 2
3 1
1 3
Chisq N 3 1
1 2 3
Chisq N 3 2
1 2 3
2 2 1
Chisq N
2
2
0 0
3 4
Chisq N
0
2
Chisq N 2 27
Chisq N 2 2
1 2
3
Chisq N 2 2
1 x
Data THIS
TREAT CURED
    1     1
    1     1
    1     1
    1     1
    1     1
    1     1
    1     1
    1     1
    1     1
    1     1
    1     1
    1     1
    2     1
    2     1
    2     1
    2     1
    2     1
    1     0
    1     0
    1     0
    2     0
    2     0
    2     0
    2     0
    2     0
    2     0
    2     0
    2     0
    2     0
    2     0
    1     1
END
Narrow ROW<=30
Chisq G F 2 2
TREAT=1
treat=2
CURED=1
CURED=0
Chisq 2 1
TREAT >
TREAT<2
TREAT>1
CURED>=0
Chisq 2 2
TREAT=1

