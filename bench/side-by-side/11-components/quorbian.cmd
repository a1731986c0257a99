Data @DATA@
Component analysis 4
HEIGHT
WEIGHT
AGE
SCORE
0
