; Basics G writes the distribution as a graph file; from a command file the
; graph program is not started.
; Plan: G1 is the default name GRAPH.ME, written over by G, which writes
; it for AGE = 20, 20, 35; GOUT writes OUT with the condition as a second
; title; a file that cannot be created is reported after the report.
Output out.txt
Data THIS
AGE
 20
 20
 35
END
Basics G1 C1 IF ROW != 3
Basics G AGE
Basics GOUT C1 IF AGE > 0
Basics Gnodir/x AGE
Output close
