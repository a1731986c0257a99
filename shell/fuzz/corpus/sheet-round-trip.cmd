; A sheet made at the prompt, saved, loaded, reshaped and analysed.
Data THIS
  A     B   GRP
  1.5   2    1
  2.25  4    2
  3     5    1
  -4    6    2
  1e3   0.5  1
END
Data save a.dat
New C4 TOT 8 2
Derive TOT C1+C2
New row 2
Copy 1,1,2,2,2,3
Sort down C2
Format C1 10 4
Label V1 MEANA
Derive V1 XMEAN
Basics G ranks C1 if GRP=1
Ttest paired
C1
C2
Regress C1 C2 C4
Chisq F N 2 2
3 4
5 6
Chisq 2 2
GRP=1
GRP=2
A<2
A>=2
Data a.dat
Delete row 1
Delete C2
List if ROW>1
Delete all
List
