; New, Delete and Titles shape the worksheet and show it.
; Plan: New row next on an empty sheet makes a selected row; New NEXT appends
; a column; New with no argument asks; New C1 inserts before C1; New C2
; WEIGHT 8 2 formats and labels; New C2 WEIGHT 8 only labels (refused: WEIGHT
; is wider than 3); bad rows and columns; Titles with seven columns; Delete
; r 2; Delete asks; Delete all; deleting the only column removes the rows.
New row next
List
Delete all
Data THIS
A  B
1  10
2  20
3  30
END
New NEXT
New
next
New row NEXT
New row 1
List
New C1
New C2 WEIGHT 8 2
New C2 WEIGHT 8
New C9
New V1
New row 9
New row x
Titles
List
Delete r 2
Delete
c2
Delete row 7
Delete C9
List
Delete all
Titles
New row next
New next
New row next
Delete c1
List
