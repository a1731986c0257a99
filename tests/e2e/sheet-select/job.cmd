; Narrow, Widen and List IF choose rows.
; Plan: Narrow C1>5 then Narrow C2<3 keeps the rows meeting both; List IF
; lists only selected rows that also meet its condition; Widen with a
; condition brings rows back; Narrow asks for its condition; an evaluation
; error stops Narrow; Widen selects every row again; Data save of a narrowed
; sheet warns and saves only the selected rows, which load back all selected.
Data THIS
  C1  C2
   1   1
   6   1
   7   5
   9   2
  12   0
END
Narrow C1>5
Narrow C2<3
List
List IF C1>6
List if row > 2
Widen C2=5
Narrow
C1 < 9
List
Narrow LN(C1-7) > 0
Widen
List
Narrow C1 >
Narrow ROW!=2
Data save part.dat
Data part.dat
List
