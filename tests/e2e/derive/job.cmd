; Derive into columns and variables.
; Plan: a formula fills only the selected rows of a narrowed sheet; ZED gives
; population standard scores; RANK gives average ranks to ties; a variable
; takes one value (XMEAN is 0 before any Basics); ZED and RANK cannot go into
; a variable; the target and the formula are asked for when missing; a
; mathematical error stops the column at the row where it happens, the rows
; before it keeping their new values.
Output out.txt
Data THIS
X   Y   Z
  1  10   0
  2  20   0
  3  30   0
  4  40   0
  5  50   0
END
Narrow ROW != 2 & ROW != 4
Derive C3 C1 + C2
Widen
List
Format C2 7 4
Derive C2 ZED C1
List
Data THIS
  V
  5
  3
  5
  1
  5
END
New C2
Derive C2 RANK C1
List
Derive V1 XMEAN
Derive V2 RANK C1
Derive
c2
v * 1.5
Derive v3
C1 / 4
List Variables
Data THIS
A   B
  1   7.00
  2   7.00
  0   7.00
  4   7.00
END
Derive C2 LN C1
List
Derive C9 1
Output close
