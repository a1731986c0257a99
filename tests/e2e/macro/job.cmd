; Macro: define, list, replace, and a cycle refused.
; Plan: no macros listed at first; SQ keeps the blanks of its text in the
; list and works in Derive; a new definition replaces one of the same name,
; and one whose name is a leading part of the new label; asked-for label and
; expression (the expression loses its blanks); a macro naming a macro that
; names it is refused when used instead of recursing without end.
Output out.txt
Macro list
Data THIS
  X
  3
  4
END
Macro SQ C1 * C1
Macro list
New C2
Derive C2 SQ + 1
List
Macro SQ C1 * 10
Macro list
Macro SQUARE C1 POW 2
Macro list
Arithmetic SQUARE + 1
Macro
twice
x * 2
Macro list
Macro A B + 1
Macro B A * 2
Arithmetic A
Macro list
Output close
