; Kolmogorov: are the ages of the survey's men and women distributed alike?
; With a graph file of both cumulative distributions (AGES.ME).
Data examples/survey.csv
Kolmogorov GAGES.ME AGE
SEX=1
SEX=2
