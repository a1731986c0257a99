Data @DATA@
Multiple regression WEIGHT
3
HEIGHT
AGE
SCORE
