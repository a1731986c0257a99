; Component analysis: principal components of the centred, unscaled columns,
; and the multiple plot.
; Plan: the arrest rates of the 50 US states in 1973 (McNeil, Interactive Data
; Analysis, 1977; murder, assault and rape per 100,000 residents and the
; percentage living in towns) give the shares of the covariance-form
; components (0.9655, 0.0278, 0.0058, 0.0008, in the order the decomposition
; finds them) and their correlations with the variables; a limit of 0.02
; stores the two components that reach it as Co1 and Co2 in new columns; a
; limit of 0 stores every component, filled in the selected rows only
; (Alabama, left out, keeps 0); a limit of 1 stores none; Component G 2
; writes the multiple plot to GRAPH.ME and GMULTI with three columns to
; MULTI; too few rows, columns none of which varies, one column to plot and
; a count that is no number give clear errors.
Data usarrests.dat
Component 4
MURDER
ASSAULT
URBANPOP
RAPE
0.02
List VV
Narrow ROW>1
Component
2
C1
C3
0
Widen
Narrow ROW<=3
List
Widen
Component 2
C1
C3
1
Component G 2
C1
C2
Component GMULTI 3
C1
C2
C4
Narrow ROW<=3
Component 4
C1
C2
C3
C4
0
Widen
New C7
Component 1
C7
0
Component G 1
Component many
