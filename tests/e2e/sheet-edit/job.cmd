; Copy, Sort, Label, Format and Limits change the worksheet; List shows it.
; Plan: Copy refuses a destination that starts inside the source and allows
; an upward copy; Copy asks for its numbers; Sort down C2, Sort d C2, Sort C2
; ascending, Sort C2 down is a syntax error; Label V3 slope and a label too
; wide; Format refusals (default 2 0, C1 4 3, too narrow for a value), Format
; asking for both numbers with blank answers; Limits 0, 99.9, 5 accepted, 4.9
; and 100 refused; List v.
Data THIS
KEY  VALUE
  5    1.5
  2    2.5
  9    3.5
  2    4.5
END
Copy 2,1,2,3,2,2
Copy 2,2,2,4,2,1
List
Copy
1,1,1,1,2,9
Sort down C2
List
Sort d C1
List
Sort Value
List
Sort C2 down
Label V3 slope
Label C1 longer
Label
c2
val
List v
Format default 2 0
Format C1 4 3
Format C1 2 1
Format val 8
12
3
Format C1
 
 
Format default 6 2
New next
List
Limits 0
Limits 99.9
Limits 5
Limits 4.9
Limits 100
Limits
95
