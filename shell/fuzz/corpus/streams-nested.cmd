; Output, Log and nested command files with parameters, then the log replayed.
Output out.txt
Log cmds.log
Echo %1 first
Macro SQ C1*C1
Macro DBL SQ+SQ
Macro LIST
Data THIS
X
1
2
3
END
Derive C1 DBL POW 0.5
Log close
Output close
Input cmds.log A B
Input out.txt
Limits 95
Basics X
List Variables
List VV
Titles
Input KEY
