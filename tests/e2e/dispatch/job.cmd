; Command words are matched by leading part in any case: h, HELP and
; "help extra" run Help, helpme does not; E is Echo, Qu is Quit. Blank lines
; do nothing. Quit answered n or with an empty line goes on.
Output out.txt
  h
HELP
help extra
helpme now
   
E  echo with two blanks
eCHo mixed case
Echo
Quit
n
Qu

Echo still here
Quit
yes
Echo never reached
