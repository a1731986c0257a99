; Errors in a command file under /I: each is reported, followed by the
; command-file error step, and the file goes on.
Output out.txt
Input no-such-file.cmd
Input
KEYS-FILE-MISSING
Output /no-such-directory/out.txt
Log /no-such-directory/x.log
Log

Input level2.cmd
Echo after the nesting
Input junk.bin
Echo after the junk
Input long.cmd
Echo after the long line
Log self.log
Input self.log
Log close
Input .
