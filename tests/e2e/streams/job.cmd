; Writes an output file, nests a command file with parameters, logs the
; commands that follow with an answer to a prompt, then replays the log into
; a second output file.
Output out.txt
Echo Heading of the run
Input sub.cmd 5 C3
Log session.log
Echo logged %1 line
Output
out.txt
Help
Log close
Output close
Output replay.txt
Input session.log
Quit
y
