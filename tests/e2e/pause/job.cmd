; Without /I an error waits for a key and offers the pause choice; standard
; input answers: a key, then "x" (go on), a key, "k" (keyboard level), and
; at the next error a key and "e" (end the file).
Output out.txt
nosuch one
Echo went on
nosuch two
Echo after keyboard
Pause
Echo after pause
nosuch three
Echo file ended before this
