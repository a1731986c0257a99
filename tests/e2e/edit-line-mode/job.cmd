; Edit needs the full screen: in line mode it reports an error at once
; (instead of waiting for keys that cannot come) and leaves the sheet as it
; was, and the command file goes on.
New next
Edit
List
