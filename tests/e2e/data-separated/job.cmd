; Data reads comma- and tab-separated files by the name's ending.
; Plan: one file a case, each loaded and listed: quoted commas, quoted line
; ends and doubled quotes (in labels and in text columns, which are left out
; with a notice), CRLF, a byte-order mark, empty fields (missing values,
; counted per column, and Narrow C1 = C1 leaves the rows missing C1 out),
; a tab-separated file with text and date columns, a ragged row
; and an empty file (refused, the worksheet stays), a header alone; files
; written by Python's csv module and by R's write.csv; a fixed-column file
; saved as CSV loads back to the same worksheet and saves to the same bytes.
Data quoted-commas.csv
List
Data quoted-lines.csv
List
Data doubled-quotes.csv
List
Data crlf.csv
List
Data bom.csv
List
Data empty-fields.csv
List
Narrow C1 = C1
List
Data text-column.tsv
List
Data ragged.csv
List
Data empty.csv
Data header-only.csv
Titles
Data python.csv
List
Data r.csv
List
Data fixed.dat
List
Data save rt.csv
Data rt.csv
List
Data save back.dat
