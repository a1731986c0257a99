; Arithmetic as a calculator.
; Plan: an expression on the command line is printed upper-cased with its
; answer; without one, calculations are asked for until an empty line, a
; faulty line being reported and the prompt coming back; ROW is the first
; selected row; a faulty expression on the command line is reported.
Output out.txt
Arithmetic 2+3
Arithmetic sqrt
Arithmetic
10 mod 4 * 2
ln 0
(1 + 2
pn 1.96 + 0 * ln 0
1.23456789

Data THIS
 A
 5
 6
 7
END
Narrow ROW > 1
Arithmetic row * 100 + a
Arithmetic 2 3
Output close
