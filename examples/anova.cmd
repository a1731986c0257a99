; Anova: the survey's satisfaction SCORE (1 to 7) in the four areas of the
; town, then the same with the Kruskal-Wallis test (Anova N), which uses
; ranks only.
Data examples/survey.csv
Anova SCORE
4
AREA=1
AREA=2
AREA=3
AREA=4
Anova N SCORE
4
AREA=1
AREA=2
AREA=3
AREA=4
; The children's weight in three age bands, with a graph file of the groups.
Data examples/growth.dat
Anova G WEIGHT
3
AGE<60
AGE>=60&AGE<100
AGE>=100
