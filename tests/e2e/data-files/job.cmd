; Data loads and saves data files.
; Plan: an LF file and a CRLF file load the same; fields are taken by
; position (X Y Z with 10 20 30 gives 10, 2, 0), short lines give zeros, END
; ends the data; fields that are not numbers are 0 and a file may end without
; a line end; 12 wide loads, 13 wide is refused and the worksheet stays; a
; missing file, binary junk and a header longer than the line buffer are
; refused and the worksheet stays; a data line longer than the buffer is cut
; without making a row of its rest; Data save then Data gives back labels,
; widths and values; a column too wide for a data file is refused on save
; and no file is written; Data savex loads SAVEX; the command file goes on
; after the data of Data THIS.
Data lf.dat
List
Data crlf.dat
List
Data xyz.dat
List
Data junkfields.dat
List
Data wide12.dat
Titles
Data wide13.dat
Titles
Data no-such-file.dat
Data junk.bin
Data long.dat
Titles
Data longrow.dat
List
Data
crlf.dat
Format C1 8 3
Label C2 COUNT
Format C2 5 0
Label C2 COUNT
Data save saved.dat
Data saved.dat
List
Titles
Data s
saved-again.dat
Data THIS
BIG
1e15
END
Echo the command file goes on after END
Data save toowide.dat
Data SAVE
 
Data savex
List
