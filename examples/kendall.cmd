; Kendall's rank correlation: do the survey's richer residents give higher
; scores? The two rows without an income are left out first.
Data examples/survey.csv
Narrow INCOME = INCOME
Kendall's INCOME SCORE
; Age against visits to the town's services.
Widen
Kendall's AGE VISITS
